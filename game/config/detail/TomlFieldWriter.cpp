/*
 * Builds a TOML table from settings through the same visitor calls that the reader answers. Each
 * method converts its value to a TOML type and stores it under its key, replacing an earlier entry
 * of that name. Ranges, text kinds and needs are ignored: nothing is validated, and optional keys
 * are written too. Nested tables are filled by a second writer working on a local table, which is
 * then moved into its parent.
 */
#include "game/config/detail/TomlFieldWriter.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace kestrabo::detail {

namespace {

// The shortest decimal that reads back as the same float, so the file
// shows 0.1 rather than 0.10000000149011612.
double Decimal(float v) {
  // Infinities and NaN have no shortest decimal to look for, so they are widened as they are.
  if (!std::isfinite(v)) return double(v);
  // Formatting the float, not a double, is what yields the short form: 0.1f gives "0.1", which
  // becomes the double nearest to 0.1.
  const std::string text = fmt::format("{}", v);
  // fmt writes the C locale's form, which strtod reads in the C locale
  // the game runs in.
  return std::strtod(text.c_str(), nullptr);
}

// The caller vouches that v points at n or more floats.
toml::array Floats(const float* v, int n) {
  toml::array a;
  for (int i = 0; i < n; ++i) a.push_back(Decimal(v[i]));
  return a;
}

// A colour whose components are whole bytes is written as designers write
// it; any other as numbers, so nothing is rounded away.
std::optional<std::string> AsHex(const engine::Color& c) {
  const float parts[4] = {c.r, c.g, c.b, c.a};
  int bytes[4];
  for (int i = 0; i < 4; ++i) {
    const float scaled = parts[i] * 255.0f;
    const float whole = std::round(scaled);
    // The division has to give back the very same float. 0.2 scales to 51 and passes as "33"; 0.5
    // rounds to 128, and 128 / 255 is about 0.502, so the colour goes out as numbers. The negated
    // range test also turns NaN away.
    if (!(parts[i] >= 0.0f && parts[i] <= 1.0f) || whole / 255.0f != parts[i]) return std::nullopt;
    // Reached only for components from 0 to 1, so the byte is between 0 and 255 and fits two
    // digits.
    bytes[i] = int(whole);
  }
  // Alpha is written even when it is ff, so the result has the nine-character form.
  return fmt::format("#{:02x}{:02x}{:02x}{:02x}", bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

void TomlFieldWriter::Number(std::string_view key, float& value, const NumberRange&, Need) {
  table_.insert_or_assign(key, Decimal(value));
}

void TomlFieldWriter::Number(std::string_view key, int32_t& value, const NumberRange&, Need) {
  // TOML integers are 64 bits wide, hence the widening here and in the other integer writers.
  table_.insert_or_assign(key, int64_t(value));
}

void TomlFieldWriter::Flag(std::string_view key, bool& value, Need) {
  table_.insert_or_assign(key, value);
}

void TomlFieldWriter::Text(std::string_view key, std::string& value, TextKind, Need) {
  table_.insert_or_assign(key, value);
}

void TomlFieldWriter::Choice(std::string_view key, int& value, std::span<const std::string_view> names, Need) {
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. Both
  // tests come before names[value], which does no bounds check of its own.
  table_.insert_or_assign(key, value >= 0 && std::size_t(value) < names.size() ? std::string(names[value]) : "");
}

void TomlFieldWriter::Point(std::string_view key, engine::Vector3& value, const NumberRange&, Need) {
  const float v[3] = {value.x, value.y, value.z};
  table_.insert_or_assign(key, Floats(v, 3));
}

void TomlFieldWriter::Point(std::string_view key, engine::Vector2& value, const NumberRange&, Need) {
  const float v[2] = {value.x, value.y};
  table_.insert_or_assign(key, Floats(v, 2));
}

void TomlFieldWriter::Cells(std::string_view key, engine::Vector3Int& value, const NumberRange&, Need) {
  table_.insert_or_assign(key, toml::array{int64_t(value.x), int64_t(value.y), int64_t(value.z)});
}

void TomlFieldWriter::Colour(std::string_view key, engine::Color& value, Need) {
  // One component that is not a whole byte is enough to send all four down the numeric branch.
  if (auto hex = AsHex(value)) {
    table_.insert_or_assign(key, *hex);
  } else {
    const float v[4] = {value.r, value.g, value.b, value.a};
    table_.insert_or_assign(key, Floats(v, 4));
  }
}

void TomlFieldWriter::Numbers(std::string_view key, std::vector<int32_t>& values, const NumberRange&, std::size_t,
                              Need) {
  toml::array a;
  for (int32_t v : values) a.push_back(int64_t(v));
  table_.insert_or_assign(key, std::move(a));
}

void TomlFieldWriter::Texts(std::string_view key, std::vector<std::string>& values, TextKind, std::size_t, Need) {
  toml::array a;
  for (const std::string& v : values) a.push_back(v);
  table_.insert_or_assign(key, std::move(a));
}

void TomlFieldWriter::Choices(std::string_view key, std::vector<int>& values, std::span<const std::string_view> names,
                              std::size_t, Need) {
  toml::array a;
  // The same bounds test as in Choice, applied per entry so that the list keeps its length and
  // order.
  for (int v : values) a.push_back(v >= 0 && std::size_t(v) < names.size() ? std::string(names[v]) : "");
  table_.insert_or_assign(key, std::move(a));
}

void TomlFieldWriter::Points(std::string_view key, std::vector<engine::Vector3>& values, std::size_t, Need) {
  toml::array a;
  for (const engine::Vector3& p : values) {
    const float v[3] = {p.x, p.y, p.z};
    // Each point becomes an array of its own, the nested form that the reader's Points expects.
    a.push_back(Floats(v, 3));
  }
  table_.insert_or_assign(key, std::move(a));
}

void TomlFieldWriter::Curve(std::string_view key, CurveConfig& value, Need) {
  toml::array a;
  for (const CurveKey& k : value.keys) {
    toml::table t;
    t.insert_or_assign("time", Decimal(k.time));
    t.insert_or_assign("value", Decimal(k.value));
    // Tangents are written even where they equal the defaults, so the file does not depend on
    // those staying the same.
    t.insert_or_assign("inTangent", Decimal(k.inTangent));
    t.insert_or_assign("outTangent", Decimal(k.outTangent));
    // Puts each key on one line as {time = ..., value = ...}, the form the reader's message shows.
    t.is_inline(true);
    a.push_back(std::move(t));
  }
  table_.insert_or_assign(key, std::move(a));
}

void TomlFieldWriter::Table(std::string_view key, const std::function<void(FieldVisitor&)>& body, Need) {
  toml::table t;
  TomlFieldWriter w(t);
  body(w);
  // The move must wait until the body has returned, because w fills t while it runs.
  table_.insert_or_assign(key, std::move(t));
}

// Here the count comes from the caller and must match the list the body indexes. The resize
// callback goes unused, as the list already has its size.
void TomlFieldWriter::Tables(std::string_view key, std::size_t count, const std::function<void(std::size_t)>&,
                             const std::function<void(FieldVisitor&, std::size_t)>& body, Need) {
  toml::array a;
  for (std::size_t i = 0; i < count; ++i) {
    // A fresh table per entry keeps fields of one entry from carrying over into the next.
    toml::table t;
    TomlFieldWriter w(t);
    body(w, i);
    a.push_back(std::move(t));
  }
  table_.insert_or_assign(key, std::move(a));
}

}  // namespace kestrabo::detail
