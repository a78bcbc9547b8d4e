/*
 * Builds GL programs from shader source and keeps buffers whose contents are replaced on every
 * upload. BuildProgram sends both sources through Compile, and either returns a linked program or
 * frees what it made and returns 0. A StreamBuffer needs Create before Upload, and the GL context
 * must still be current when it is destroyed.
 */
#include "host/desktop/gl_util.h"

#include <vector>

#include "platform/log.h"

namespace sneakout::desktop {

namespace {

GLuint Compile(std::string_view name, GLenum type, std::string_view defines, std::string_view source) {
  // GLSL wants #version ahead of the defines. The joined string also gives GL the terminated text
  // that a string_view does not promise.
  const std::string text = std::string("#version 330 core\n") + std::string(defines) + std::string(source);
  const GLuint shader = glCreateShader(type);
  const char* ptr = text.c_str();
  glShaderSource(shader, 1, &ptr, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte keeps the log a valid string even when GL reports a length of 0.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    platform::log::Error("[Desktop] shader " + std::string(name) +
                         (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                         " does not compile: " + log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint BuildProgram(std::string_view name, std::string_view defines, std::string_view vertex_source,
                    std::string_view fragment_source) {
  // Both stages compile before either is checked, so one run logs the errors of both.
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertex_source);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragment_source);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // An attached shader is just marked for deletion here; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    platform::log::Error("[Desktop] shader " + std::string(name) + " does not link: " + log.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

StreamBuffer::~StreamBuffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::Create(GLenum target) {
  target_ = target;
  glGenBuffers(1, &id_);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
  glBindBuffer(target_, id_);
  if (bytes > capacity_) {
    // Half as much again leaves room to grow: an upload of 1000 bytes reserves 1500, so 1200 the
    // next time fits.
    capacity_ = bytes + bytes / 2;
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);  // orphan
  }
  if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace sneakout::desktop
