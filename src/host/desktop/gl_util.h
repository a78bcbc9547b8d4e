#pragma once
// Small OpenGL helpers shared by the scene and UI renderers. Callers include epoxy through here.

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace sneakout::desktop {

// Compiles and links a vertex and a fragment shader, both given without their #version line, with
// `defines` ("#define LIT\n") put in front of each. Returns 0 and logs the compiler's words on failure.
GLuint BuildProgram(std::string_view name, std::string_view defines, std::string_view vertex_source,
                    std::string_view fragment_source);

// A buffer written anew every frame: grows to fit, orphaned before each write so the driver need not
// wait for the GPU to finish with last frame's contents.
class StreamBuffer {
 public:
  StreamBuffer() = default;
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;
  ~StreamBuffer();

  void Create(GLenum target);
  // Binds the buffer and replaces its contents.
  void Upload(const void* data, size_t bytes);
  GLuint id() const { return id_; }

 private:
  GLenum target_ = GL_ARRAY_BUFFER;
  GLuint id_ = 0;
  size_t capacity_ = 0;
};

}  // namespace sneakout::desktop
