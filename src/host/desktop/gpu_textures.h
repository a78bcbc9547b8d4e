#pragma once
// Images on the GPU: files under assets/ read with stb, and the colour buffers of render textures that
// cameras draw into. Both renderers ask here, so the minimap a camera drew is the image the UI shows.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/desktop/gl_util.h"
#include "platform/render.h"

namespace sneakout::desktop {

class GpuTextures {
 public:
  explicit GpuTextures(std::filesystem::path asset_dir);
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // The GL texture of an image file (loaded on first use, its size written back to `texture`); a
  // missing or unreadable file gives the white texture, with one logged warning per path.
  GLuint Get(platform::Texture* texture);
  // `mipmaps` false: only ever drawn at its own size or through a sampler that reads no mip level (the
  // HUD's), so none are made until someone asks for them.
  GLuint GetPath(const std::string& path, int* width = nullptr, int* height = nullptr, bool mipmaps = true);
  GLuint white() const { return white_; }
  // A light volume's image (platform::LightVolume) as texels on the CPU, RGBA: x across, z down the
  // rows of a slice, y the slices. Nothing reads it per pixel: the pieces at rest carry its light per
  // vertex and the others one sample each, so it never goes to the GPU. Null, with one logged warning
  // per path, when the file is missing or not `x` by `y * z` pixels.
  const unsigned char* GetVolume(const std::string& path, int x, int y, int z);
  // The surfaces under textures/materials/ (all one size) as layers of one 2D array texture, so pieces
  // of different materials still draw in one batch: the layer of `path`, or -1 when it is not one of
  // them (or they could not be read). `SurfaceArray()` is the texture, 0 until a layer was asked for.
  int SurfaceLayer(const std::string& path);
  GLuint SurfaceArray() const { return surface_array_; }

  // A render texture's frame buffer, made or remade to its current size. Returns the frame buffer;
  // `colour` gets the texture it draws into.
  GLuint Target(const platform::RenderTexture& target, GLuint* colour);
  // The colour texture of a render texture, or 0 when no camera has drawn into it yet.
  GLuint TargetColour(const platform::RenderTexture* target) const;

  // Frees render targets no camera drew into for a while (once per frame). Render textures are known
  // by address only; one that reappears at a freed address just gets its buffers remade to its size.
  void Sweep();

 private:
  struct Image {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    bool mipmapped = false;
  };
  struct RenderTarget {
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int revision = -1;
    int width = 0;
    int height = 0;
    int unused_frames = 0;
  };

  std::filesystem::path asset_dir_;
  std::unordered_map<std::string, Image> images_;
  struct FreeDecoded {
    void operator()(unsigned char* pixels) const;
  };
  // As decoded, not copied: a copy of the house's volume held its size twice at once while loading.
  std::unordered_map<std::string, std::unique_ptr<unsigned char, FreeDecoded>> volumes_;
  std::unordered_map<std::string, int> surface_layers_;
  GLuint surface_array_ = 0;
  bool surfaces_read_ = false;
  std::unordered_map<const platform::RenderTexture*, RenderTarget> targets_;
  GLuint white_ = 0;
};

}  // namespace sneakout::desktop
