/*
 * Puts named settings into a toml::table through the FieldVisitor interface, so code that walks
 * its settings with a FieldVisitor& can save them without knowing the format. Each call carries a
 * key and the setting itself, and the overrides share the one table given at construction. Nested
 * settings come through Table and Tables, whose bodies are handed a visitor to carry on with.
 */
#pragma once
#include <toml++/toml.h>

#include "game/config/detail/FieldVisitor.h"

namespace kestrabo::detail {

// Writes settings into a TOML table under the same keys the reader takes,
// so that what it writes loads back to the same values.
class TomlFieldWriter final : public FieldVisitor {
 public:
  // Keeps a reference and not a copy, so the table must outlive the writer.
  explicit TomlFieldWriter(toml::table& table) : table_(table) {}

  // The value is a non-const reference because an override must match the base signature exactly;
  // adding const here would stop it compiling.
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
  // Does nothing, so a rule met during a walk neither stops the writing nor leaves anything in the
  // table.
  void Rule(bool, std::string_view, std::string_view) override {}

 private:
  toml::table& table_;
};

}  // namespace kestrabo::detail
