#include "engine/platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

namespace engine::web {

namespace {

void Step(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  if ((*frame)()) return;
  emscripten_cancel_main_loop();
  delete frame;
}

}  // namespace

void RunBrowserLoop(std::function<bool()> frame) {
  // 0: the browser's own frame rate (requestAnimationFrame); true: unwind
  // main's stack now rather than return from it.
  emscripten_set_main_loop_arg(Step, new std::function<bool()>(std::move(frame)), 0, true);
  std::abort();  // not reached
}

}  // namespace engine::web
