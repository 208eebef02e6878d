#pragma once
#include <toml++/toml.h>

#include <optional>
#include <string>
#include <vector>

#include "game/config/ConfigError.h"
#include "game/config/detail/FieldVisitor.h"

namespace kestrabo::detail {

// Fills settings from one TOML table, checking each value as it is read.
// A value of the wrong type or out of range throws ConfigFailure at once;
// missing keys and broken cross-field rules wait for Finish, which first
// reports keys the schema does not know: a misspelt key is named as such
// rather than as the key it was meant to be.
class TomlFieldReader final : public FieldVisitor {
 public:
  // `path` is the table's dotted path ("" for the file's root).
  TomlFieldReader(const toml::table& table, std::string path, const std::string& file);

  void Finish();

  void Number(std::string_view key, float& value, const NumberRange& range, Need need) override;
  void Number(std::string_view key, int32_t& value, const NumberRange& range, Need need) override;
  void Flag(std::string_view key, bool& value, Need need) override;
  void Text(std::string_view key, std::string& value, TextKind kind, Need need) override;
  void Choice(std::string_view key, int& value, std::span<const std::string_view> names, Need need) override;
  void Point(std::string_view key, engine::Vector3& value, const NumberRange& each, Need need) override;
  void Point(std::string_view key, engine::Vector2& value, const NumberRange& each, Need need) override;
  void Cells(std::string_view key, engine::Vector3Int& value, const NumberRange& each, Need need) override;
  void Colour(std::string_view key, engine::Color& value, Need need) override;
  void Numbers(std::string_view key, std::vector<int32_t>& values, const NumberRange& each, std::size_t minCount,
               Need need) override;
  void Texts(std::string_view key, std::vector<std::string>& values, TextKind kind, std::size_t minCount,
             Need need) override;
  void Choices(std::string_view key, std::vector<int>& values, std::span<const std::string_view> names,
               std::size_t minCount, Need need) override;
  void Points(std::string_view key, std::vector<engine::Vector3>& values, std::size_t minCount, Need need) override;
  void Curve(std::string_view key, CurveConfig& value, Need need) override;
  void Table(std::string_view key, const std::function<void(FieldVisitor&)>& body, Need need) override;
  void Tables(std::string_view key, std::size_t count, const std::function<void(std::size_t)>& resize,
              const std::function<void(FieldVisitor&, std::size_t)>& body, Need need) override;
  void Rule(bool holds, std::string_view key, std::string_view message) override;

 private:
  // The key's node, or null when it is absent (a required key is then
  // noted as missing). Marks the key as known either way.
  const toml::node* Find(std::string_view key, Need need);
  std::string PathOf(std::string_view key) const;
  [[noreturn]] void Fail(const toml::node& at, const std::string& field, std::string message) const;
  ConfigError ErrorAt(const toml::source_region& where, const std::string& field, std::string message) const;

  // Element readers shared by the scalar and list forms.
  double ReadNumber(const toml::node& node, const std::string& field, bool whole, const NumberRange& range) const;
  int32_t ReadInt(const toml::node& node, const std::string& field, const NumberRange& range) const;
  float ReadFloat(const toml::node& node, const std::string& field, const NumberRange& range) const;
  std::string ReadText(const toml::node& node, const std::string& field, TextKind kind) const;
  int ReadChoice(const toml::node& node, const std::string& field, std::span<const std::string_view> names) const;
  const toml::array& ReadList(const toml::node& node, const std::string& field, std::size_t minCount,
                              std::size_t maxCount = SIZE_MAX) const;
  engine::Color ReadColour(const toml::node& node, const std::string& field) const;

  const toml::table& table_;
  std::string path_;
  const std::string& file_;
  std::vector<std::string> known_;
  std::optional<std::string> missing_;  // the first required key left out
  std::optional<ConfigError> brokenRule_;
};

}  // namespace kestrabo::detail
