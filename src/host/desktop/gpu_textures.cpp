#include "host/desktop/gpu_textures.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <vector>

#include "platform/log.h"

namespace sneakout::desktop {

namespace {

// A grey picture (the HUD's atlas: white shapes on clear black, tinted by its widgets' colours) keeps
// one grey and its alpha, read back through a swizzle: half the memory, which a software renderer holds
// in the process, and the very texels read as before.
bool IsGrey(int width, int height, const unsigned char* rgba) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i)
    if (rgba[i * 4] != rgba[i * 4 + 1] || rgba[i * 4] != rgba[i * 4 + 2]) return false;
  return count > 0;
}

GLuint MakeTexture(int width, int height, const unsigned char* rgba, bool mipmaps) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (IsGrey(width, height, rgba)) {
    std::vector<unsigned char> grey(static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
    for (size_t i = 0; i < grey.size() / 2; ++i) {
      grey[i * 2] = rgba[i * 4];
      grey[i * 2 + 1] = rgba[i * 4 + 3];
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, grey.data());
    const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return id;
}

}  // namespace

GpuTextures::GpuTextures(std::filesystem::path asset_dir) : asset_dir_(std::move(asset_dir)) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, false);
}

GpuTextures::~GpuTextures() {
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

GLuint GpuTextures::GetPath(const std::string& path, int* width, int* height) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    Image image;
    const std::filesystem::path file = asset_dir_ / path;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's rows run bottom-up, as the UV's v does
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (pixels) {
      image = {MakeTexture(w, h, pixels, true), w, h};
      stbi_image_free(pixels);
    } else {
      platform::log::Warning("[Desktop] cannot read the image " + file.string() + ": " +
                             (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
      image = {white_, 1, 1};
    }
    it = images_.emplace(path, image).first;
  }
  if (width) *width = it->second.width;
  if (height) *height = it->second.height;
  return it->second.id;
}

const std::vector<unsigned char>* GpuTextures::GetVolume(const std::string& path, int x, int y, int z) {
  const std::string key = path + "#" + std::to_string(x) + "x" + std::to_string(y) + "x" + std::to_string(z);
  auto it = volumes_.find(key);
  if (it != volumes_.end()) return it->second.empty() ? nullptr : &it->second;
  std::vector<unsigned char>& texels = volumes_[key];  // stays empty when the image does not fit
  const std::filesystem::path file = asset_dir_ / path;
  int w = 0, h = 0, channels = 0;
  stbi_set_flip_vertically_on_load(0);  // the slices are read top row first
  unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  stbi_set_flip_vertically_on_load(1);
  if (!pixels) {
    platform::log::Warning("[Desktop] cannot read the light volume " + file.string() + ": " +
                           (stbi_failure_reason() ? stbi_failure_reason() : "unknown reason"));
  } else if (x < 1 || y < 1 || z < 1 || w != x || static_cast<long long>(h) != static_cast<long long>(y) * z) {
    platform::log::Warning("[Desktop] the light volume " + file.string() + " is " + std::to_string(w) + "x" +
                           std::to_string(h) + " pixels, not the " + std::to_string(x) + "x" +
                           std::to_string(static_cast<long long>(y) * z) + " its grid needs");
  } else {
    texels.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  }
  if (pixels) stbi_image_free(pixels);
  return texels.empty() ? nullptr : &texels;
}

int GpuTextures::SurfaceLayer(const std::string& path) {
  if (!surfaces_read_) {
    surfaces_read_ = true;
    constexpr const char* kFolder = "textures/materials";
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(asset_dir_ / kFolder, ec))
      if (entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    std::vector<unsigned char> layers;
    int size = 0;
    for (const std::string& name : files) {
      int w = 0, h = 0, channels = 0;
      stbi_set_flip_vertically_on_load(1);
      unsigned char* pixels = stbi_load((asset_dir_ / kFolder / name).string().c_str(), &w, &h, &channels, 4);
      if (!pixels || w != h || (size && w != size)) {
        platform::log::Warning("[Desktop] the surface " + name + " is unreadable or not the size of the others");
        if (pixels) stbi_image_free(pixels);
        continue;
      }
      size = w;
      layers.insert(layers.end(), pixels, pixels + static_cast<size_t>(w) * h * 4);
      stbi_image_free(pixels);
      const int layer = static_cast<int>(surface_layers_.size());
      surface_layers_[std::string(kFolder) + "/" + name] = layer;
    }
    if (!surface_layers_.empty()) {
      glGenTextures(1, &surface_array_);
      glBindTexture(GL_TEXTURE_2D_ARRAY, surface_array_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, static_cast<GLsizei>(surface_layers_.size()), 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, layers.data());
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // One mip level per pixel: the surfaces' grain is faint, and a software rasteriser pays for a second.
      glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
      glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
      glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    }
  }
  auto it = surface_layers_.find(path);
  return it == surface_layers_.end() || !surface_array_ ? -1 : it->second;
}

GLuint GpuTextures::Get(platform::Texture* texture) {
  if (!texture) return white_;
  int w = 0, h = 0;
  const GLuint id = GetPath(texture->path(), &w, &h);
  if (!texture->isLoaded()) texture->SetLoadedSize(w, h);
  return id;
}

GLuint GpuTextures::Target(const platform::RenderTexture& target, GLuint* colour) {
  RenderTarget& t = targets_[&target];
  t.unused_frames = 0;
  if (t.framebuffer && t.revision == target.revision() && t.width == target.width() &&
      t.height == target.height()) {
    if (colour) *colour = t.colour;
    return t.framebuffer;
  }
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
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    platform::log::Error("[Desktop] the render texture " + target.name() + " cannot be drawn into");
  if (colour) *colour = t.colour;
  return t.framebuffer;
}

GLuint GpuTextures::TargetColour(const platform::RenderTexture* target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.colour;
}

void GpuTextures::Sweep() {
  constexpr int kForgetAfterFrames = 600;
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (++it->second.unused_frames > kForgetAfterFrames) {
      glDeleteFramebuffers(1, &it->second.framebuffer);
      glDeleteTextures(1, &it->second.colour);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sneakout::desktop
