/*
 * Reads settings out of a parsed TOML table, one visitor call per key, and turns the first fault
 * it reports into a thrown ConfigFailure with file, position and dotted field path. Each visitor
 * method looks its key up through Find, which also records the key as known, and hands the node to
 * an element reader that checks type and range. Nested tables and curve keys get a reader of their
 * own, with a longer path and its own Finish. Finish must come after all visits to a table,
 * because it compares the table's keys with the ones recorded so far.
 */
#include "game/config/detail/TomlFieldReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/config/detail/ConfigFailure.h"
#include "game/config/detail/TextRules.h"

namespace kestrabo::detail {

namespace {

// The wording is made to follow "got " in a message, hence the articles.
std::string TypeOf(const toml::node& n) {
  switch (n.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "a whole number";
    case toml::node_type::floating_point:
      return "a number with a fraction";
    case toml::node_type::boolean:
      return "true/false";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    default:
      return "nothing";
  }
}

std::string Got(double v) {
  return fmt::format("(got {})", v);
}

// Indexes count from zero and can be stacked: the first number of the third point is
// "points[2][0]".
std::string Element(const std::string& field, std::size_t i) {
  return fmt::format("{}[{}]", field, i);
}

std::string Entries(std::size_t n) {
  return fmt::format("{} {}", n, n == 1 ? "entry" : "entries");
}

std::string JoinNames(std::span<const std::string_view> names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Returns nothing for a malformed text, leaving the message to the caller, which knows the field.
std::optional<engine::Color> ParseHexColour(std::string_view s) {
  if (s.size() != 7 && s.size() != 9) return std::nullopt;
  if (s[0] != '#') return std::nullopt;
  // Alpha starts at 1, so the seven-character form is opaque.
  float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Seven characters give three rounds and nine give four, so both digits of a pair are in range.
  // "#ff8000" yields 255, 128 and 0, that is 1, about 0.502 and 0.
  for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // TomlFieldWriter's AsHex tests its bytes with the same division by 255.0f; the two must agree
    // for a colour to survive being written and read back.
    c[i] = float(hi * 16 + lo) / 255.0f;
  }
  return engine::Color{c[0], c[1], c[2], c[3]};
}

constexpr std::string_view kColourForms =
    R"(must be "#rrggbb", "#rrggbbaa" or a list of 3 or 4 numbers between 0 and 1)";

}  // namespace

// The table and the file name are held by reference and must outlive the reader; only the path is
// its own.
TomlFieldReader::TomlFieldReader(const toml::table& table, std::string path, const std::string& file)
    : table_(table), path_(std::move(path)), file_(file) {}

// At the root the path is empty and the key stands alone, without a leading dot.
std::string TomlFieldReader::PathOf(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

ConfigError TomlFieldReader::ErrorAt(const toml::source_region& where, const std::string& field,
                                     std::string message) const {
  ConfigError e;
  e.file = file_;
  e.line = int(where.begin.line);
  e.column = int(where.begin.column);
  // The root table has no place of its own; its keys start on line 1 at the earliest.
  if (e.line <= 0) e.line = 1, e.column = 1;
  e.field = field;
  e.message = std::move(message);
  return e;
}

// Being [[noreturn]], it lets callers use a pointer right after the check that it is not null.
void TomlFieldReader::Fail(const toml::node& at, const std::string& field, std::string message) const {
  throw ConfigFailure{ErrorAt(at.source(), field, std::move(message))};
}

const toml::node* TomlFieldReader::Find(std::string_view key, Need need) {
  // Recorded before the lookup, so that an absent key is still available to Finish as a
  // suggestion.
  known_.emplace_back(key);
  const toml::node* node = table_.get(key);
  // Only the first missing key is kept, in the order of the visits. Throwing here would hide a
  // misspelt key that explains the gap.
  if (!node && need == Need::Required && !missing_) missing_ = std::string(key);
  return node;
}

// Throws at most one failure, in the order unknown key, missing key, broken rule. Returning
// normally means that none of the three was found in this table; nested tables have had their own
// Finish by then.
void TomlFieldReader::Finish() {
  // Keys the schema does not know, the first in the text first.
  const toml::key* unknown = nullptr;
  for (auto&& [k, node] : table_) {
    (void)node;
    if (std::find(known_.begin(), known_.end(), k.str()) != known_.end()) continue;
    const auto& at = k.source().begin;
    // A toml::table iterates in key order rather than in file order, so positions are compared to
    // find the earliest.
    if (!unknown || at.line < unknown->source().begin.line ||
        (at.line == unknown->source().begin.line && at.column < unknown->source().begin.column))
      unknown = &k;
  }
  if (unknown) {
    std::string message = "unknown key";
    // Only distances of 1 or 2 qualify, so "colr" suggests "color" but an unrelated word gets no
    // suggestion. On a tie the key visited first wins, as the test below is strict.
    std::size_t best = 3;
    std::string suggestion;
    for (const std::string& k : known_) {
      if (table_.contains(k)) continue;  // already written, so not what was meant
      const std::size_t d = EditDistance(unknown->str(), k);
      if (d < best) best = d, suggestion = k;
    }
    if (!suggestion.empty()) message += fmt::format(" (did you mean \"{}\"?)", suggestion);
    // A quoted TOML key can hold almost any character and be of any length, so it is clipped and
    // escaped before it enters the path.
    throw ConfigFailure{ErrorAt(unknown->source(), PathOf(Clip(unknown->str())), message)};
  }
  // An absent key has no position, so the error points at the table that lacks it.
  if (missing_) throw ConfigFailure{ErrorAt(table_.source(), PathOf(*missing_), "is required but missing")};
  if (brokenRule_) throw ConfigFailure{*brokenRule_};
}

// Accepts an integer for either sort of number, but a floating-point value only when `whole` is
// false: 2.0 is refused for a whole-number field. The range is checked last, on the converted
// double.
double TomlFieldReader::ReadNumber(const toml::node& node, const std::string& field, bool whole,
                                   const NumberRange& range) const {
  double v = 0.0;
  if (const auto* i = node.as_integer()) {
    v = double(i->get());
  } else if (const auto* f = node.as_floating_point()) {
    v = f->get();
    if (whole) Fail(node, field, "must be a whole number " + Got(v));
    // TOML allows inf and nan as values, so they can arrive here from a well-formed file.
    if (!std::isfinite(v)) Fail(node, field, "must be a finite number " + Got(v));
  } else {
    Fail(node, field, fmt::format("must be {} (got {})", whole ? "a whole number" : "a number", TypeOf(node)));
  }
  if (!range.Contains(v)) Fail(node, field, "must be " + range.Describe() + " " + Got(v));
  return v;
}

// ReadNumber throws unless the node is an integer, which is what makes the unchecked as_integer()
// below valid.
int32_t TomlFieldReader::ReadInt(const toml::node& node, const std::string& field, const NumberRange& range) const {
  const double v = ReadNumber(node, field, true, range);
  // Taken from the node again because a double cannot represent every 64-bit integer. The 32-bit
  // limits are tested on this exact value, whatever range the caller passed.
  const int64_t exact = node.as_integer()->get();
  if (exact < std::numeric_limits<int32_t>::min() || exact > std::numeric_limits<int32_t>::max())
    Fail(node, field, fmt::format("does not fit 32 bits (got {})", exact));
  (void)v;
  return int32_t(exact);
}

float TomlFieldReader::ReadFloat(const toml::node& node, const std::string& field, const NumberRange& range) const {
  const double v = ReadNumber(node, field, false, range);
  // Must precede the cast: converting a double outside float's range is undefined behaviour.
  if (std::fabs(v) > double(FLT_MAX)) Fail(node, field, "is too large " + Got(v));
  return float(v);
}

std::string TomlFieldReader::ReadText(const toml::node& node, const std::string& field, TextKind kind) const {
  const auto* s = node.as_string();
  if (!s) Fail(node, field, fmt::format("must be a text in quotes (got {})", TypeOf(node)));
  // CheckText words its faults to follow a field name, so they pass through unchanged.
  if (auto fault = CheckText(s->get(), kind)) Fail(node, field, *fault);
  return s->get();
}

// Returns the position in `names`, so the order of that list defines the stored number. The
// comparison is exact, including case.
int TomlFieldReader::ReadChoice(const toml::node& node, const std::string& field,
                                std::span<const std::string_view> names) const {
  const auto* s = node.as_string();
  if (s) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == s->get()) return int(i);
  }
  Fail(node, field, fmt::format("must be one of {} (got {})", JoinNames(names), s ? Quote(s->get()) : TypeOf(node)));
}

// The result refers to the array inside the parsed document, not to a copy.
const toml::array& TomlFieldReader::ReadList(const toml::node& node, const std::string& field, std::size_t minCount,
                                             std::size_t maxCount) const {
  const auto* a = node.as_array();
  if (!a) Fail(node, field, fmt::format("must be a list (got {})", TypeOf(node)));
  // Equal bounds get the "exactly" wording; without this test a point with two numbers would be
  // told it "needs at least 3 entries".
  if (minCount == maxCount && a->size() != minCount)
    Fail(node, field, fmt::format("must have exactly {} (got {})", Entries(minCount), a->size()));
  if (a->size() < minCount) Fail(node, field, fmt::format("needs at least {} (got {})", Entries(minCount), a->size()));
  if (a->size() > maxCount)
    Fail(node, field, fmt::format("must have at most {} (got {})", Entries(maxCount), a->size()));
  return *a;
}

engine::Color TomlFieldReader::ReadColour(const toml::node& node, const std::string& field) const {
  if (const auto* s = node.as_string()) {
    if (auto c = ParseHexColour(s->get())) return *c;
    Fail(node, field, fmt::format("{} (got {})", kColourForms, Quote(s->get())));
  }
  // ReadList would refuse a non-list too, but its message would not mention the hex forms.
  if (!node.as_array()) Fail(node, field, fmt::format("{} (got {})", kColourForms, TypeOf(node)));
  const toml::array& a = ReadList(node, field, 3, 4);
  float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // The upper bound of 4 given to ReadList keeps i inside c. With three numbers, c[3] keeps its
  // opaque 1.
  for (std::size_t i = 0; i < a.size(); ++i) c[i] = ReadFloat(a[i], Element(field, i), NumberRange::Between(0, 1));
  return {c[0], c[1], c[2], c[3]};
}

// When the key is absent the value is left as the caller set it, which is how defaults survive.
// The other visitor methods treat an absent key the same way.
void TomlFieldReader::Number(std::string_view key, float& value, const NumberRange& range, Need need) {
  if (const toml::node* n = Find(key, need)) value = ReadFloat(*n, PathOf(key), range);
}

void TomlFieldReader::Number(std::string_view key, int32_t& value, const NumberRange& range, Need need) {
  if (const toml::node* n = Find(key, need)) value = ReadInt(*n, PathOf(key), range);
}

void TomlFieldReader::Flag(std::string_view key, bool& value, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const auto* b = n->as_boolean();
  if (!b) Fail(*n, PathOf(key), fmt::format("must be true or false (got {})", TypeOf(*n)));
  value = b->get();
}

void TomlFieldReader::Text(std::string_view key, std::string& value, TextKind kind, Need need) {
  if (const toml::node* n = Find(key, need)) value = ReadText(*n, PathOf(key), kind);
}

void TomlFieldReader::Choice(std::string_view key, int& value, std::span<const std::string_view> names, Need need) {
  if (const toml::node* n = Find(key, need)) value = ReadChoice(*n, PathOf(key), names);
}

void TomlFieldReader::Point(std::string_view key, engine::Vector3& value, const NumberRange& each, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, 3, 3);
  // Equal bounds of 3 in ReadList guarantee that these three indexes exist.
  for (int i = 0; i < 3; ++i) value[i] = ReadFloat(a[std::size_t(i)], Element(field, std::size_t(i)), each);
}

void TomlFieldReader::Point(std::string_view key, engine::Vector2& value, const NumberRange& each, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, 2, 2);
  for (int i = 0; i < 2; ++i) value[i] = ReadFloat(a[std::size_t(i)], Element(field, std::size_t(i)), each);
}

// Unlike Point, it reads through ReadInt, so an entry such as 1.0 is refused.
void TomlFieldReader::Cells(std::string_view key, engine::Vector3Int& value, const NumberRange& each, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, 3, 3);
  for (int i = 0; i < 3; ++i) value[i] = ReadInt(a[std::size_t(i)], Element(field, std::size_t(i)), each);
}

void TomlFieldReader::Colour(std::string_view key, engine::Color& value, Need need) {
  if (const toml::node* n = Find(key, need)) value = ReadColour(*n, PathOf(key));
}

void TomlFieldReader::Numbers(std::string_view key, std::vector<int32_t>& values, const NumberRange& each,
                              std::size_t minCount, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, minCount);
  std::vector<int32_t> read;
  read.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) read.push_back(ReadInt(a[i], Element(field, i), each));
  // Assigned only once every entry has passed, so a bad entry leaves the caller's list untouched.
  // The list in the file replaces the old one rather than adding to it. Texts, Choices and Points
  // do likewise.
  values = std::move(read);
}

void TomlFieldReader::Texts(std::string_view key, std::vector<std::string>& values, TextKind kind, std::size_t minCount,
                            Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, minCount);
  std::vector<std::string> read;
  read.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) read.push_back(ReadText(a[i], Element(field, i), kind));
  values = std::move(read);
}

void TomlFieldReader::Choices(std::string_view key, std::vector<int>& values, std::span<const std::string_view> names,
                              std::size_t minCount, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, minCount);
  std::vector<int> read;
  read.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) read.push_back(ReadChoice(a[i], Element(field, i), names));
  values = std::move(read);
}

void TomlFieldReader::Points(std::string_view key, std::vector<engine::Vector3>& values, std::size_t minCount,
                             Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, minCount);
  std::vector<engine::Vector3> read;
  read.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string entry = Element(field, i);
    const toml::array& p = ReadList(a[i], entry, 3, 3);
    engine::Vector3 v;
    // The interface passes no range for points, so a fixed one applies to each coordinate.
    for (int j = 0; j < 3; ++j)
      v[j] = ReadFloat(p[std::size_t(j)], Element(entry, std::size_t(j)), NumberRange::Between(-10000, 10000));
    read.push_back(v);
  }
  values = std::move(read);
}

// Needs at least one key, and the times must strictly increase. Keys at 0, 1 and 1 fail at entry
// [2].
void TomlFieldReader::Curve(std::string_view key, CurveConfig& value, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, 1);
  const NumberRange finite = NumberRange::Between(-1e6, 1e6);
  std::vector<CurveKey> keys;
  keys.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string entry = Element(field, i);
    const toml::table* t = a[i].as_table();
    if (!t) Fail(a[i], entry, fmt::format("must be a key {{time = ..., value = ...}} (got {})", TypeOf(a[i])));
    CurveKey k;
    // A reader per entry gives messages such as "fade[1].time" and catches unknown names inside
    // the key.
    TomlFieldReader r(*t, entry, file_);
    r.Number("time", k.time, finite, Need::Required);
    r.Number("value", k.value, finite, Need::Required);
    // An omitted tangent keeps the value that CurveKey gives it.
    r.Number("inTangent", k.inTangent, finite, Need::Optional);
    r.Number("outTangent", k.outTangent, finite, Need::Optional);
    // Has to run before the time comparison: it throws if "time" is missing, so k.time below is a
    // value that was read.
    r.Finish();
    if (!keys.empty() && !(k.time > keys.back().time))
      Fail(a[i], entry + ".time", fmt::format("must come after the previous key's time {}", keys.back().time));
    keys.push_back(k);
  }
  value.keys = std::move(keys);
}

// The body visits the nested fields through the child reader, so their known and missing keys stay
// apart from this table's. A fault inside the nested table is thrown before the parent's Finish
// runs.
void TomlFieldReader::Table(std::string_view key, const std::function<void(FieldVisitor&)>& body, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const toml::table* t = n->as_table();
  if (!t) Fail(*n, PathOf(key), fmt::format("must be a table (got {})", TypeOf(*n)));
  TomlFieldReader r(*t, PathOf(key), file_);
  body(r);
  r.Finish();
}

// The count passed in is ignored, since the length of the file's array decides. An empty array is
// allowed and resizes the target to zero.
void TomlFieldReader::Tables(std::string_view key, std::size_t, const std::function<void(std::size_t)>& resize,
                             const std::function<void(FieldVisitor&, std::size_t)>& body, Need need) {
  const toml::node* n = Find(key, need);
  if (!n) return;
  const std::string field = PathOf(key);
  const toml::array& a = ReadList(*n, field, 0);
  // A separate pass checks every entry before resize, so a stray non-table entry is reported
  // before the target changes.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!a[i].as_table()) Fail(a[i], Element(field, i), fmt::format("must be a table (got {})", TypeOf(a[i])));
  // Must come before the bodies, which are called with indexes up to a.size() - 1.
  resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    TomlFieldReader r(*a[i].as_table(), Element(field, i), file_);
    body(r, i);
    r.Finish();
  }
}

void TomlFieldReader::Rule(bool holds, std::string_view key, std::string_view message) {
  // Only the first broken rule is kept. It waits for Finish, where unknown and missing keys take
  // precedence.
  if (holds || brokenRule_) return;
  // Looks in the table directly instead of through Find, so naming a key in a rule does not make
  // it known. If the key is absent, the error points at the table.
  const toml::node* n = table_.get(key);
  brokenRule_ = ErrorAt(n ? n->source() : table_.source(), PathOf(key), std::string(message));
}

}  // namespace kestrabo::detail
