#include "engine/platform/Application.h"

#include <cctype>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

void Application::Quit() {
  runtime_.RequestQuit();
}

bool Application::IsOpenableURL(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() > 2048) return false;
  // The address goes to the system's opener as one argument: no spaces,
  // quotes or control characters that a launcher could split or misread.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>') return false;
  // A host must follow the scheme.
  const std::string_view tail = url.substr(rest);
  const size_t hostEnd = tail.find_first_of("/?#");
  const std::string_view host = tail.substr(0, hostEnd);
  return !host.empty() && host.front() != '@' && host.front() != ':' && host.front() != '.';
}

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    // Name the scheme only: the rest of a refused address is not ours to print.
    const size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos || colon > 16 ? std::string("(none)") : url.substr(0, colon);
    for (char& c : scheme)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') c = '?';
    Log::Write("application", "OpenURL refused an address with scheme " + scheme + ": only http and https open");
    return false;
  }
  lastOpened_ = url;
  if (!opener_) {
    Log::Write("application", "OpenURL " + url + " (no browser in this run)");
    return true;
  }
  if (!opener_(url)) {
    Log::Write("application", "OpenURL could not start a browser for " + url);
    return false;
  }
  return true;
}

}  // namespace engine
