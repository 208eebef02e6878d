/*
 * Prints the stored progress record as readable JSON and returns a status code. The text under the
 * key is looked up, decoded into a record and only then written, so a failed lookup or decode puts
 * its message on err and nothing on out. The shorter overload sends messages to standard error and
 * uses the default key.
 */
#include "game/economy/PrintSaveAsJson.h"

#include <fmt/format.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <string>

#include "engine/platform/PlayerPrefs.h"
#include "game/economy/DataToSave.h"
#include "game/economy/detail/DateTimeText.h"
#include "game/economy/detail/RecordCodec.h"

namespace kestrabo {

namespace {

std::string Number(float v) {
  if (!std::isfinite(v)) return "null";  // JSON has no such numbers
  return fmt::format("{}", v);           // the shortest form that reads back exactly
}

// An absent counter prints as null, which keeps it distinct from one that is present with a count
// of zero.
std::string Counter(const std::shared_ptr<ProjCounter>& c) {
  if (!c) return "null";
  return std::string("{\"Activated\": ") + (c->Activated ? "true" : "false") +
         ", \"Count\": " + std::to_string(c->Count) + ", \"RemainTimeNorm\": " + Number(c->RemainTimeNorm) + "}";
}

void WriteJson(const DataToSave& d, std::ostream& out) {
  std::string skins;
  // The separator goes before each skin except the first: skins 3 and 5 give "3, 5", and an empty
  // list prints as [].
  for (size_t i = 0; i < d.CollectedSkins.size(); ++i) skins += (i ? ", " : "") + std::to_string(d.CollectedSkins[i]);
  out << "{\n"
      << "  \"Money\": " << d.Money << ",\n"
      << "  \"GameLevel\": " << d.GameLevel << ",\n"
      << "  \"PowerLevel\": " << d.PowerLevel << ",\n"
      << "  \"SizeLevel\": " << d.SizeLevel << ",\n"
      << "  \"IdleCashLevel\": " << d.IdleCashLevel << ",\n"
      << "  \"LastTimestamp\": \"" << detail::IsoUtc(d.LastTimestamp) << "\",\n"
      << "  \"CurrentSkin\": " << d.CurrentSkin << ",\n"
      << "  \"CollectedSkins\": [" << skins << "],\n"
      << "  \"BonusFinished\": " << (d.BonusFinished ? "true" : "false") << ",\n"
      << "  \"ExploGun\": " << Counter(d.ExploGun) << ",\n"
      << "  \"ShotGun\": " << Counter(d.ShotGun) << ",\n"
      << "  \"MachGun\": " << Counter(d.MachGun) << ",\n"
      << "  \"Granade\": " << Counter(d.Granade) << ",\n"
      << "  \"Laser\": " << Counter(d.Laser) << ",\n"
      << "  \"GoTru\": " << Counter(d.GoTru) << "\n"
      << "}\n";
}

}  // namespace

int PrintSaveAsJson(const engine::PlayerPrefs& prefs, std::ostream& out, std::ostream& err, std::string_view key) {
  const std::optional<std::string> text = prefs.FindString(key);
  // A missing text alone does not mean a missing key; HasKey tells the two apart, so a stored
  // number is reported as unreadable rather than as no progress.
  if (!text && prefs.HasKey(key)) {
    err << "The progress stored under \"" << key << "\" does not read: it is a number, not text.\n";
    return kPrintSaveUnreadable;
  }
  // Has to precede the plain "nothing stored" answer below, which would otherwise hide that the
  // saved data was damaged and set aside.
  if (!text && !prefs.keptAside().empty()) {
    err << "The saved data was damaged and kept as " << prefs.keptAside().string()
        << "; no progress record could be recovered from it.\n";
    return kPrintSaveUnreadable;
  }
  if (!text) {
    err << "No progress is stored yet under \"" << key << "\".\n";
    return kPrintSaveNothingStored;
  }
  const detail::DecodedRecord read = detail::DecodeStoredText(*text);
  if (!read) {
    err << "The progress stored under \"" << key << "\" does not read: " << read.Describe() << ".\n";
    return kPrintSaveUnreadable;
  }
  WriteJson(*read.record, out);
  return kPrintSaveOk;
}

int PrintSaveAsJson(const engine::PlayerPrefs& prefs, std::ostream& out) {
  return PrintSaveAsJson(prefs, out, std::cerr);
}

}  // namespace kestrabo
