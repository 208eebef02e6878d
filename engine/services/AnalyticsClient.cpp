/*
 * Builds an analytics client that writes its events to an EventLog. Build checks the key's form,
 * makes sure a log exists and hands its environment to the constructor, which sets up crash
 * reporting before it records the start event, so that event carries the real outcome. Later
 * events go through LogEvent.
 */
#include "engine/services/AnalyticsClient.h"

#include <fmt/format.h>

#include "engine/platform/Log.h"
#include "engine/services/CrashReporter.h"

namespace engine {

namespace {
constexpr std::string_view kLog = "analytics";
}

std::string_view ToString(AnalyticsClient::LogLevel level) {
  switch (level) {
    case AnalyticsClient::LogLevel::Error:
      return "error";
    case AnalyticsClient::LogLevel::Warning:
      return "warning";
    case AnalyticsClient::LogLevel::Info:
      return "info";
    case AnalyticsClient::LogLevel::Debug:
      return "debug";
    case AnalyticsClient::LogLevel::Verbose:
      return "verbose";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "info";
}

bool AnalyticsClient::KeyHasTheRightForm(std::string_view apiKey) {
  if (apiKey.size() != 20) return false;
  for (char c : apiKey)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::shared_ptr<AnalyticsClient> AnalyticsClient::Builder::Build(std::string_view apiKey) {
  // Only the form is tested; the key is neither stored nor passed on. Callers must expect a null
  // client.
  if (!KeyHasTheRightForm(apiKey)) {
    Log::Write(kLog, "the analytics key is not 20 upper-case letters and digits; analytics stay off");
    return nullptr;
  }
  // The constructor and LogEvent use events without a null check, so it has to be set here.
  if (!environment_.events) environment_.events = std::make_shared<EventLog>();
  return std::shared_ptr<AnalyticsClient>(new AnalyticsClient(std::move(environment_), settings_));
}

AnalyticsClient::AnalyticsClient(Environment environment, Settings settings)
    : environment_(std::move(environment)), settings_(settings) {
  // A reporter that is already installed is kept; Install runs only when there is none.
  if (settings_.crashReporting)
    crashReportingOn_ =
        CrashReporter::Installed() || CrashReporter::Install(environment_.crashFolder, environment_.version);
  LogEvent("client_started", {{"version", environment_.version},
                              {"crash_reporting", crashReportingOn_ ? "on" : "off"},
                              {"log_level", std::string(ToString(settings_.logLevel))},
                              {"messaging", settings_.messaging ? "on" : "off"}});
  // The comparison relies on the order in which LogLevel declares its values.
  if (settings_.logging && settings_.logLevel >= LogLevel::Info) {
    const std::string where =
        environment_.events->file().empty() ? "kept in memory" : environment_.events->file().string();
    Log::Write(kLog, fmt::format("started; events {}; crash reports {}", where,
                                 crashReportingOn_ ? environment_.crashFolder.string() : "off"));
  }
}

void AnalyticsClient::LogEvent(std::string_view event, const EventLog::Fields& fields) {
  environment_.events->Append("analytics", event, fields);
}

}  // namespace engine
