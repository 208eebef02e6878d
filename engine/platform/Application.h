#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Runtime;

// The running program: quitting, opening web pages and the development flag.
class Application {
 public:
  using UrlOpener = std::function<bool(const std::string& url)>;

  explicit Application(Runtime& runtime) : runtime_(runtime) {}

  // Ends the run after the current frame; the frame loop then sends
  // OnApplicationQuit once and closes the window.
  void Quit();
  // Opens an http:// or https:// address in the system browser. Anything
  // else (other schemes, spaces, control characters, no host) is refused
  // with a log line and false.
  bool OpenURL(const std::string& url);
  static bool IsOpenableURL(std::string_view url);

  // Started with --dev.
  bool isDevelopmentBuild = false;
  bool isFocused = true;
  bool isPaused = false;

  // The platform layer installs the real opener; without one, addresses are
  // only checked and logged (headless runs never start a browser).
  void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
  const std::string& lastOpenedURL() const { return lastOpened_; }

 private:
  Runtime& runtime_;
  UrlOpener opener_;
  std::string lastOpened_;
};

}  // namespace engine
