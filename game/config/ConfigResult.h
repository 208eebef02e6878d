#pragma once
#include <utility>
#include <variant>

#include "game/config/ConfigError.h"
#include "game/config/GameConfig.h"

namespace kestrabo {

// The loader's answer: the checked settings, or the reason they were refused.
class ConfigResult {
 public:
  ConfigResult(GameConfig config) : value_(std::move(config)) {}  // NOLINT: implicit by design
  ConfigResult(ConfigError error) : value_(std::move(error)) {}   // NOLINT: implicit by design

  bool ok() const { return std::holds_alternative<GameConfig>(value_); }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  const GameConfig& config() const& { return std::get<GameConfig>(value_); }
  GameConfig&& config() && { return std::get<GameConfig>(std::move(value_)); }
  // Only when not ok().
  const ConfigError& error() const { return std::get<ConfigError>(value_); }

 private:
  std::variant<GameConfig, ConfigError> value_;
};

}  // namespace kestrabo
