#pragma once
#include <string>

#include "game/app/AppOptions.h"

namespace kestrabo {

struct CommandLineResult {
  enum class Action { Run, Exit };
  Action action = Action::Run;
  int exitCode = 0;     // when exiting: 0 after --help, 2 for bad arguments
  std::string message;  // what to print (help text or the reason)
};

// Parses and checks the command line: every value is validated here, so a
// bad one stops the program with exit code 2 and one clear line.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, AppOptions& options);

// "540x960" -> 540, 960; false for anything else or sizes outside 160..8192.
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace kestrabo
