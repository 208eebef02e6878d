#include "engine/services/CrashReporter.h"

#ifndef __EMSCRIPTEN__
#include <execinfo.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

#ifdef __EMSCRIPTEN__
// A browser delivers no fatal signals (its console shows the trap) and has
// no backtrace(): the reporter is never available there.
constexpr bool kSignalsDelivered = false;
int backtrace(void** /*frames*/, int /*size*/) {
  return 0;
}
void backtrace_symbols_fd(void* const* /*frames*/, int /*size*/, int /*fd*/) {}
#else
constexpr bool kSignalsDelivered = true;
#endif

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Filled before any handler is installed: the handler itself may only use
// async-signal-safe calls, so nothing is allocated or formatted there.
char gFolder[4096];
char gVersion[128];
std::atomic<bool> gInstalled{false};

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

void Put(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t n = write(fd, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

// Decimal digits of v into out (at least 24 bytes).
void Digits(long long v, char* out) {
  char tmp[24];
  int n = 0;
  const bool negative = v < 0;
  unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    tmp[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u && n < 22);
  int at = 0;
  if (negative) out[at++] = '-';
  while (n) out[at++] = tmp[--n];
  out[at] = '\0';
}

void OnFatalSignal(int sig) {
  char path[sizeof gFolder + 64];
  char number[24];
  std::strcpy(path, gFolder);
  std::strcat(path, "/crash-");
  Digits(static_cast<long long>(time(nullptr)), number);
  std::strcat(path, number);
  std::strcat(path, "-");
  Digits(getpid(), number);
  std::strcat(path, number);
  std::strcat(path, ".txt");
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) {
    Put(fd, "Kestrabo crash report\nversion: ");
    Put(fd, gVersion);
    Put(fd, "\nsignal: ");
    Digits(sig, number);
    Put(fd, number);
    Put(fd, " (");
    Put(fd, SignalName(sig));
    Put(fd, ")\ntime: ");
    Digits(static_cast<long long>(time(nullptr)), number);
    Put(fd, number);
    Put(fd, " (seconds since 1970, UTC)\nbacktrace:\n");
    void* frames[64];
    const int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, fd);
    close(fd);
  }
  // Die of the same signal, as if no one had been listening.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

bool CrashReporter::Available() {
  return !kSanitized && kSignalsDelivered;
}

bool CrashReporter::Installed() {
  return gInstalled.load();
}

bool CrashReporter::Install(const std::filesystem::path& folder, std::string_view version) {
  if (!Available() || folder.empty()) return false;
  const std::string dir = folder.string();
  if (dir.size() >= sizeof gFolder || version.size() >= sizeof gVersion) return false;
  // The first backtrace loads the unwinder, which allocates: do it now,
  // not inside the handler.
  void* warm[1];
  backtrace(warm, 1);
  for (int sig : kSignals) signal(sig, SIG_DFL);  // no handler while the texts change
  std::memcpy(gFolder, dir.c_str(), dir.size() + 1);
  std::memcpy(gVersion, version.data(), version.size());
  gVersion[version.size()] = '\0';
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
  gInstalled = true;
  return true;
}

}  // namespace engine
