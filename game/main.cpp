// kestrabo: the game's command line.
#include <cstdio>

#include "game/app/CommandLine.h"
#include "game/app/GameApp.h"

int main(int argc, char** argv) {
  kestrabo::AppOptions options;
  const kestrabo::CommandLineResult parsed = kestrabo::ParseCommandLine(argc, argv, options);
  if (parsed.action == kestrabo::CommandLineResult::Action::Exit) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  kestrabo::GameApp app(options);
  return app.Run();
}
