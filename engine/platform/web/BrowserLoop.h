#pragma once
#include <functional>

namespace engine::web {

// Hands the frame loop to the browser: `frame` is called once per display
// frame until it returns false. main() does not come back from this call;
// whatever `frame` uses must live on the heap.
[[noreturn]] void RunBrowserLoop(std::function<bool()> frame);

}  // namespace engine::web
