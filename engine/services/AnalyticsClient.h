#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/EventLog.h"

namespace engine {

// The game's analytics client: a local one, writing its events to the
// player's data folder (EventLog), with optional crash reporting. Made by
// its Builder, configured and started in one chain, as outside analytics
// clients are.
class AnalyticsClient {
 public:
  enum class LogLevel { Error, Warning, Info, Debug, Verbose };

  struct Settings {
    bool crashReporting = false;
    bool logging = false;
    LogLevel logLevel = LogLevel::Info;
    bool messaging = false;  // push notifications; a desktop game has none to take
  };

  // Where a client's work goes: the event file, the folder crash reports
  // are written to (empty: none), and the version they carry.
  struct Environment {
    std::shared_ptr<EventLog> events;
    std::filesystem::path crashFolder;
    std::string version;
  };

  class Builder {
   public:
    explicit Builder(Environment environment) : environment_(std::move(environment)) {}
    Builder& WithCrashReporting(bool on) { return settings_.crashReporting = on, *this; }
    Builder& WithLogEnabled(bool on) { return settings_.logging = on, *this; }
    Builder& WithLogLevel(LogLevel level) { return settings_.logLevel = level, *this; }
    Builder& WithMessagingEnabled(bool on) { return settings_.messaging = on, *this; }

    // Starts the client with the game's key: 20 upper-case letters and
    // digits. A key of another form starts nothing and says so once; the
    // key itself is never written anywhere.
    std::shared_ptr<AnalyticsClient> Build(std::string_view apiKey);

   private:
    Environment environment_;
    Settings settings_;
  };

  static bool KeyHasTheRightForm(std::string_view apiKey);

  const Settings& settings() const { return settings_; }
  bool crashReportingOn() const { return crashReportingOn_; }
  void LogEvent(std::string_view event, const EventLog::Fields& fields = {});

 private:
  AnalyticsClient(Environment environment, Settings settings);

  Environment environment_;
  Settings settings_;
  bool crashReportingOn_ = false;
};

std::string_view ToString(AnalyticsClient::LogLevel level);

}  // namespace engine
