/*
 * Turns image files and render textures into GL objects and keeps them cached. A request looks up
 * a path or a render texture's address first; a miss reads the disk or allocates storage. Pixels
 * are decoded to RGBA by stb, tested for being grey and, where they are, packed smaller before
 * upload. Image files that fail are remembered too, so they are not read again on each request. A
 * GL context must be current from the constructor through to the destructor.
 */
#include "host/desktop/gpu_textures.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace sneakout::desktop {

namespace {

// A grey picture (the HUD's atlas: white shapes on clear black, tinted by its widgets' colours; the
// surfaces, grey detail around white) keeps one grey, and its alpha unless it is opaque, read back
// through a swizzle: a half or a quarter of the memory, which a software renderer holds in the process,
// and the very texels read as before.
struct TexelLayout {
  // The defaults describe plain RGBA, so returning {} means "leave the texels as they are".
  GLenum internal = GL_RGBA8, format = GL_RGBA;
  int channels = 4;
};

// One coloured texel settles it: (90,91,90,255) anywhere keeps four channels. If all are grey,
// (90,90,90,255) alone gives one channel, and a single alpha below 255 gives two.
TexelLayout LayoutOf(const unsigned char* rgba, size_t count) {
  bool opaque = true;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = rgba + i * 4;
    if (p[0] != p[1] || p[0] != p[2]) return {};
    opaque = opaque && p[3] == 255;
  }
  // With no texels the loop proves nothing and `opaque` is still true, so the plain layout is
  // returned instead of GL_R8.
  if (count == 0) return {};
  return opaque ? TexelLayout{GL_R8, GL_RED, 1} : TexelLayout{GL_RG8, GL_RG, 2};
}

// The texels in `layout`, and the swizzle that reads them as the RGBA they came from.
std::vector<unsigned char> Pack(const TexelLayout& layout, const unsigned char* rgba, size_t count, GLenum target) {
  // Meant for the one- and two-channel layouts. The destination texture must already be bound to
  // `target`, since the swizzle is set on whatever is bound there.
  std::vector<unsigned char> packed(count * static_cast<size_t>(layout.channels));
  for (size_t i = 0; i < count; ++i) {
    packed[i * layout.channels] = rgba[i * 4];
    // The second byte carries alpha: texel 3 lands in bytes 6 and 7, taken from source bytes 12
    // and 15.
    if (layout.channels == 2) packed[i * 2 + 1] = rgba[i * 4 + 3];
  }
  // Red is repeated into the three colours. Alpha comes from green, where Pack stored it, or is a
  // constant 1 for the opaque layout.
  const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, layout.channels == 2 ? GL_GREEN : GL_ONE};
  glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  return packed;
}

// The caller owns the returned texture, which is left bound to GL_TEXTURE_2D.
GLuint MakeTexture(int width, int height, const unsigned char* rgba, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are stored without padding. A one-channel image 5 texels wide has 5-byte rows, and GL's
  // default alignment of 4 would step 8 bytes per row and skew it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Set before the texels go in, so that the driver does not make room for mip levels never made.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const TexelLayout layout = LayoutOf(rgba, count);
  if (layout.channels == 4) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  } else {
    const std::vector<unsigned char> packed = Pack(layout, rgba, count, GL_TEXTURE_2D);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout.internal), width, height, 0, layout.format,
                 GL_UNSIGNED_BYTE, packed.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The mip-reading filter is set only along with the levels; without them the texture would be
  // incomplete and not sample properly.
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  }
  return id;
}

}  // namespace

GpuTextures::GpuTextures(std::filesystem::path asset_dir) : asset_dir_(std::move(asset_dir)) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
}

GpuTextures::~GpuTextures() {
  // Images that failed to load share white_, which is deleted once at the end.
  for (auto& [path, image] : images_)
    if (image.id && image.id != white_) glDeleteTextures(1, &image.id);
  if (surface_array_) glDeleteTextures(1, &surface_array_);
  for (auto& [key, t] : targets_) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.colour);
    glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteTextures(1, &white_);
}

GLuint GpuTextures::GetPath(const std::string& path, int* width, int* height, bool mipmaps) {
  auto it = images_.find(path);
  // An image first requested without mip levels gains them here when a later caller wants them.
  // The white texture is left alone because several paths may share it.
  if (it != images_.end() && mipmaps && !it->second.mipmapped && it->second.id != white_) {
    glBindTexture(GL_TEXTURE_2D, it->second.id);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    it->second.mipmapped = true;
  }
  if (it == images_.end()) {
    Image image;
    const std::filesystem::path file = asset_dir_ / path;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom-up, as the UV's v does
    // The 4 makes stb expand any file to RGBA; `channels` receives the file's own count and is not
    // used.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (pixels) {
      image = {MakeTexture(w, h, pixels, mipmaps), w, h, mipmaps};
      stbi_image_free(pixels);
    } else {
      platform::log::Warning("[Desktop] cannot read the image " + file.string() + ": " +
                             (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
      // The white texture is cached under the failing path as a 1x1 image, so later calls neither
      // read the disk nor warn again.
      image = {white_, 1, 1};
    }
    it = images_.emplace(path, image).first;
  }
  if (width) *width = it->second.width;
  if (height) *height = it->second.height;
  return it->second.id;
}

void GpuTextures::FreeDecoded::operator()(unsigned char* pixels) const {
  stbi_image_free(pixels);
}

// The grid is part of the key, so the same file asked for with other dimensions is checked anew.
// The returned pointer belongs to volumes_ and lives as long as this object.
const unsigned char* GpuTextures::GetVolume(const std::string& path, int x, int y, int z) {
  const std::string key = path + "#" + std::to_string(x) + "x" + std::to_string(y) + "x" + std::to_string(z);
  auto it = volumes_.find(key);
  if (it != volumes_.end()) return it->second.get();
  std::unique_ptr<unsigned char, FreeDecoded>& texels = volumes_[key];  // stays null when the image does not fit
  const std::filesystem::path file = asset_dir_ / path;
  int w = 0, h = 0, channels = 0;
  // stb keeps this flag globally, so it is put back to 1 right after the load.
  stbi_set_flip_vertically_on_load(0);  // the slices are read top row first
  std::unique_ptr<unsigned char, FreeDecoded> pixels(stbi_load(file.string().c_str(), &w, &h, &channels, 4));
  stbi_set_flip_vertically_on_load(1);
  // A 16x8x4 grid needs an image 16 wide and 8 * 4 = 32 high. The product is taken in long long so
  // that large dimensions cannot overflow int.
  if (!pixels) {
    platform::log::Warning("[Desktop] cannot read the light volume " + file.string() + ": " +
                           (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
  } else if (x < 1 || y < 1 || z < 1 || w != x || static_cast<long long>(h) != static_cast<long long>(y) * z) {
    platform::log::Warning("[Desktop] the light volume " + file.string() + " is " + std::to_string(w) + "x" +
                           std::to_string(h) + " pixels, not the " + std::to_string(x) + "x" +
                           std::to_string(static_cast<long long>(y) * z) + " its grid needs");
  } else {
    texels = std::move(pixels);
  }
  return texels.get();
}

int GpuTextures::SurfaceLayer(const std::string& path) {
  if (!surfaces_read_) {
    // Set before the reading starts, so a missing folder or an empty result is not tried again on
    // every call.
    surfaces_read_ = true;
    constexpr const char* kFolder = "textures/materials";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(asset_dir_ / kFolder, ec))
      if (entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
    // Directory order is unspecified. Sorting keeps the layer numbers the same from run to run,
    // and decides which image sets the common size.
    std::sort(files.begin(), files.end());
    std::vector<unsigned char> layers;
    int size = 0;
    for (const std::string& name : files) {
      int w = 0, h = 0, channels = 0;
      stbi_set_flip_vertically_on_load(1);
      unsigned char* pixels = stbi_load((asset_dir_ / kFolder / name).string().c_str(), &w, &h, &channels, 4);
      // The first readable square image fixes `size`: after one of 256x256, a 512x512 file is
      // skipped with a warning.
      if (!pixels || w != h || (size && w != size)) {
        platform::log::Warning("[Desktop] the surface " + name + " is unreadable or not the size of the others");
        if (pixels) stbi_image_free(pixels);
        continue;
      }
      size = w;
      layers.insert(layers.end(), pixels, pixels + static_cast<size_t>(w) * h * 4);
      stbi_image_free(pixels);
      // Taken before the insertion below, so the number equals the count of layers already stored.
      // Skipped files leave no gap between the numbers and the texel data.
      const int layer = static_cast<int>(surface_layers_.size());
      surface_layers_[std::string(kFolder) + "/" + name] = layer;
    }
    if (!surface_layers_.empty()) {
      glGenTextures(1, &surface_array_);
      glBindTexture(GL_TEXTURE_2D_ARRAY, surface_array_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const size_t count = layers.size() / 4;
      // The whole array shares one format, so a single coloured texel in any surface keeps every
      // layer in RGBA.
      const TexelLayout layout = LayoutOf(layers.data(), count);
      const GLsizei depth = static_cast<GLsizei>(surface_layers_.size());
      if (layout.channels == 4) {
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, depth, 0, GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
      } else {
        const std::vector<unsigned char> packed = Pack(layout, layers.data(), count, GL_TEXTURE_2D_ARRAY);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, static_cast<GLint>(layout.internal), size, size, depth, 0, layout.format,
                     GL_UNSIGNED_BYTE, packed.data());
      }
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // One mip level per pixel: the surfaces' grain is faint, and a software rasteriser pays for a second.
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }
  }
  // `path` must be spelled as the keys are, folder included: "textures/materials/" and the file
  // name.
  auto it = surface_layers_.find(path);
  return it == surface_layers_.end() || !surface_array_ ? -1 : it->second;
}

GLuint GpuTextures::Get(platform::Texture* texture) {
  if (!texture) return white_;
  int w = 0, h = 0;
  const GLuint id = GetPath(texture->path(), &w, &h);
  // An unreadable file reports the white texture's size, 1x1.
  if (!texture->isLoaded()) texture->SetLoadedSize(w, h);
  return id;
}

GLuint GpuTextures::Target(const platform::RenderTexture& target, GLuint* colour) {
  RenderTarget& t = targets_[&target];
  // Restarts the count that Sweep advances; asking for the frame buffer is what keeps a target
  // alive.
  t.unused_frames = 0;
  if (t.framebuffer && t.revision == target.revision() && t.width == target.width() &&
      t.height == target.height()) {
    if (colour) *colour = t.colour;
    return t.framebuffer;
  }
  // The names are generated once and kept when the size changes; only the storage behind them is
  // replaced.
  if (!t.framebuffer) {
    glGenFramebuffers(1, &t.framebuffer);
    glGenTextures(1, &t.colour);
    glGenRenderbuffers(1, &t.depth);
  }
  t.revision = target.revision();
  t.width = target.width();
  t.height = target.height();
  glBindTexture(GL_TEXTURE_2D, t.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
  // The frame buffer is left bound on this path but not on the early return above, so callers have
  // to bind the result themselves.
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    platform::log::Error("[Desktop] the render texture " + target.name() + " cannot be drawn into");
  if (colour) *colour = t.colour;
  return t.framebuffer;
}

// Does not touch unused_frames: showing a target's colour does not keep it from being swept.
GLuint GpuTextures::TargetColour(const platform::RenderTexture* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.colour;
}

void GpuTextures::Sweep() {
  constexpr int kForgetAfterFrames = 600;
  for (auto it = targets_.begin(); it != targets_.end();) {
    // The count goes up before the test, so a target survives 600 sweeps after its last use and is
    // freed by the 601st.
    if (++it->second.unused_frames > kForgetAfterFrames) {
      glDeleteFramebuffers(1, &it->second.framebuffer);
      glDeleteTextures(1, &it->second.colour);
      glDeleteRenderbuffers(1, &it->second.depth);
      // erase returns the next entry, so the iterator is advanced only in the other branch.
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sneakout::desktop
