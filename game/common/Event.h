#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace kestrabo {

// A typed, synchronous notification. Raise calls every connected handler at
// once, in the order they were connected, before it returns: a lower
// subsystem raises it at the point where a display must follow a change,
// and the scene's rigs connect the displays, so the rules never know who
// shows them. With nothing connected, Raise does nothing.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Connect(Handler handler) { handlers_.push_back(std::move(handler)); }
  void Raise(Args... args) const {
    // A handler may connect another, which hears the next raise; a deque
    // keeps the running handler where it is while it grows.
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) handlers_[i](args...);
  }
  bool connected() const { return !handlers_.empty(); }

 private:
  std::deque<Handler> handlers_;
};

}  // namespace kestrabo
