/*
 * Turns a pair of GLSL source texts into a linked OpenGL program, with a GL context that must
 * already be current. CompileProgram runs Compile for each stage, which first adapts the text
 * through ForThisGl. A failed compile or link deletes the objects made so far, puts the stage and
 * program name with the driver's log in error, and returns 0.
 */
#include "engine/render/gl/detail/GlProgram.h"

#include <string>
#include <vector>

#include "engine/render/gl/detail/GlApi.h"

namespace engine::detail {

namespace {

// The shaders are written for OpenGL 3.3 core; WebGL 2 takes the same code
// as GLSL ES 3.00 once every stage states its precision (the same in both
// stages, so shared uniforms link).
std::string ForThisGl(const char* source) {
  std::string s(source);
#ifdef __EMSCRIPTEN__
  const std::string desktop = "#version 330 core";
  // Only a text that begins with exactly this line is changed. The replacement goes in at position
  // 0 because GLSL ES accepts its version line only at the very start.
  if (s.compare(0, desktop.size(), desktop) == 0)
    s.replace(0, desktop.size(),
              "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;");
#endif
  return s;
}

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  const std::string text = ForThisGl(source);
  const char* code = text.c_str();
  glShaderSource(s, 1, &code, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so data() is a valid empty string even when the driver reports no
    // log.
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
  // Deleting an attached shader only marks it; GL frees it together with the program.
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
