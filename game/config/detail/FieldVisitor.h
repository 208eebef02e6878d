#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "game/config/CurveConfig.h"
#include "game/config/detail/NumberRange.h"

namespace kestrabo::detail {

// Whether a key must be written in the file. Keys the game reads are
// required; keys carried only for a record's shape are optional and keep
// their default when left out.
enum class Need { Required, Optional };

// What a text may hold.
enum class TextKind {
  Phrase,      // shown to the player: not empty, at most 200 characters, no control characters but line breaks
  Identifier,  // a name for a service: 1..64 of A-Z a-z 0-9 . _ -
  Url,         // http:// or https://, printable, no spaces, at most 2,048 characters
  ApiKey,      // exactly 20 of A-Z 0-9; never repeated in a message
};

// The schema of the scene data is written once, as Describe functions that
// name every field with its rules; a reader fills the settings from a TOML
// table, a writer turns them back into one. Keys are the field names.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Number(std::string_view key, float& value, const NumberRange& range, Need need = Need::Required) = 0;
  virtual void Number(std::string_view key, int32_t& value, const NumberRange& range, Need need = Need::Required) = 0;
  virtual void Flag(std::string_view key, bool& value, Need need = Need::Required) = 0;
  virtual void Text(std::string_view key, std::string& value, TextKind kind, Need need = Need::Required) = 0;
  // An enumeration written by name; names[i] is the value i.
  virtual void Choice(std::string_view key, int& value, std::span<const std::string_view> names,
                      Need need = Need::Required) = 0;
  virtual void Point(std::string_view key, engine::Vector3& value, const NumberRange& each,
                     Need need = Need::Required) = 0;
  virtual void Point(std::string_view key, engine::Vector2& value, const NumberRange& each,
                     Need need = Need::Required) = 0;
  virtual void Cells(std::string_view key, engine::Vector3Int& value, const NumberRange& each,
                     Need need = Need::Required) = 0;
  // "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with components 0..1.
  virtual void Colour(std::string_view key, engine::Color& value, Need need = Need::Required) = 0;
  virtual void Numbers(std::string_view key, std::vector<int32_t>& values, const NumberRange& each,
                       std::size_t minCount, Need need = Need::Required) = 0;
  virtual void Texts(std::string_view key, std::vector<std::string>& values, TextKind kind, std::size_t minCount,
                     Need need = Need::Required) = 0;
  virtual void Choices(std::string_view key, std::vector<int>& values, std::span<const std::string_view> names,
                       std::size_t minCount, Need need = Need::Required) = 0;
  virtual void Points(std::string_view key, std::vector<engine::Vector3>& values, std::size_t minCount,
                      Need need = Need::Required) = 0;
  // A list of keys {time, value, inTangent, outTangent}, times rising.
  virtual void Curve(std::string_view key, CurveConfig& value, Need need = Need::Required) = 0;
  // A sub-table.
  virtual void Table(std::string_view key, const std::function<void(FieldVisitor&)>& body,
                     Need need = Need::Required) = 0;
  // A list of tables ([[key]]): `resize` makes room for the entries read,
  // `body` describes entry i. `count` is the number of entries held now.
  virtual void Tables(std::string_view key, std::size_t count, const std::function<void(std::size_t)>& resize,
                      const std::function<void(FieldVisitor&, std::size_t)>& body, Need need = Need::Required) = 0;
  // A rule across fields, checked once the fields it names are read;
  // `key` is where the fault is reported.
  virtual void Rule(bool holds, std::string_view key, std::string_view message) = 0;
};

// Enumerations through their numbers.
template <class E, std::size_t N>
void Choice(FieldVisitor& v, std::string_view key, E& value, const std::array<std::string_view, N>& names,
            Need need = Need::Required) {
  int i = static_cast<int>(value);
  v.Choice(key, i, names, need);
  value = static_cast<E>(i);
}

template <class E, std::size_t N>
void Choices(FieldVisitor& v, std::string_view key, std::vector<E>& values,
             const std::array<std::string_view, N>& names, std::size_t minCount, Need need = Need::Required) {
  std::vector<int> numbers;
  numbers.reserve(values.size());
  for (E e : values) numbers.push_back(static_cast<int>(e));
  v.Choices(key, numbers, names, minCount, need);
  values.clear();
  for (int i : numbers) values.push_back(static_cast<E>(i));
}

template <class T, class Describe>
void TableList(FieldVisitor& v, std::string_view key, std::vector<T>& items, Describe describe,
               Need need = Need::Required) {
  v.Tables(
      key, items.size(), [&](std::size_t n) { items.assign(n, T{}); },
      [&](FieldVisitor& entry, std::size_t i) { describe(entry, items[i]); }, need);
}

}  // namespace kestrabo::detail
