#pragma once
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::web {

// Tells the page that the game stopped with `exitCode`: before playing (a
// command line it refused, a start that failed) or at the end of a run. The
// page shows a failure with what the game wrote to its error stream; on
// the desktop the shell sees the exit code instead.
inline void TellPageStopped(int exitCode) {
#ifdef __EMSCRIPTEN__
  EM_ASM(
      {
        if (Module.kestraboStopped) Module.kestraboStopped($0);
      },
      exitCode);
#else
  (void)exitCode;
#endif
}

}  // namespace engine::web
