#pragma once
#include <string>

namespace engine::detail {

// Compiles and links a vertex / fragment pair; 0 with the log in `error`.
unsigned CompileProgram(const char* vertex, const char* fragment, const char* name, std::string& error);

}  // namespace engine::detail
