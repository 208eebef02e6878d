#pragma once
#include <iosfwd>
#include <string_view>

namespace engine {
class PlayerPrefs;
}

namespace kestrabo {

// Exit codes of PrintSaveAsJson.
inline constexpr int kPrintSaveOk = 0;
inline constexpr int kPrintSaveNothingStored = 1;
inline constexpr int kPrintSaveUnreadable = 3;

// Writes the progress record stored under `key` to `out` as one JSON
// object, field by field under the record's own names, and returns 0; when
// nothing is stored yet, or the stored text does not read, says why on
// `err` and returns 1 or 3. Reads only: the store is left as it is.
int PrintSaveAsJson(const engine::PlayerPrefs& prefs, std::ostream& out, std::ostream& err,
                    std::string_view key = "SaveableData");
// The same with the reasons on standard error.
int PrintSaveAsJson(const engine::PlayerPrefs& prefs, std::ostream& out);

}  // namespace kestrabo
