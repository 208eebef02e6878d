#include "engine/render/gl/detail/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::detail {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned CompileProgram(const char* vertex, const char* fragment, const char* name, std::string& error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return 0;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace engine::detail
