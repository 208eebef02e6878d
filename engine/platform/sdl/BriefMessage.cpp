#include "engine/platform/sdl/BriefMessage.h"

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace engine {

bool BriefMessage::Show(const std::string& title, const std::string& text, double seconds) {
#ifdef __EMSCRIPTEN__
  (void)title;
  (void)text;
  (void)seconds;
  return false;
#else
  // SDL's message box waits for a click and cannot be closed from outside,
  // so it runs in a child process of its own, which is ended when time is up.
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    const int rc = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
    ::_exit(rc == 0 ? 0 : 1);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0 && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGTERM);
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
#endif
}

}  // namespace engine
