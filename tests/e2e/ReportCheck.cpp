// Checks the level record of a run report against the level cycle: every
// level played at a level number of 4, 9, 14, ... is a time trial or a
// limited-shots level, a bird-season level follows each of those that was
// won and nothing else, and the level numbers run on without gaps.
//   kestrabo_report_check REPORT LEVELS [FIRST_GAME_LEVEL]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text between the brackets of `"name": [ ... ]`.
std::string ArrayText(const std::string& json, const std::string& name) {
  const std::string key = "\"" + name + "\": [";
  const size_t at = json.find(key);
  if (at == std::string::npos) return "<missing>";
  const size_t begin = at + key.size();
  const size_t end = json.find(']', begin);
  return end == std::string::npos ? "<missing>" : json.substr(begin, end - begin);
}

std::vector<std::string> Strings(const std::string& text) {
  std::vector<std::string> out;
  for (size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open)) {
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) break;
    out.push_back(text.substr(open + 1, close - open - 1));
    open = close + 1;
  }
  return out;
}

std::vector<int> Ints(const std::string& text) {
  std::vector<int> out;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) {
      ++p;
      continue;
    }
    out.push_back(static_cast<int>(v));
    p = end;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s REPORT LEVELS [FIRST_GAME_LEVEL]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string json = buffer.str();
  const size_t levels = static_cast<size_t>(std::atoi(argv[2]));
  const std::vector<std::string> kinds = Strings(ArrayText(json, "kinds"));
  const std::vector<std::string> results = Strings(ArrayText(json, "results"));
  const std::vector<int> gameLevels = Ints(ArrayText(json, "game_levels"));
  const std::vector<std::string> models = Strings(ArrayText(json, "models"));
  int fail = 0;
  auto bad = [&](const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", argv[1], why.c_str());
    fail = 1;
  };
  if (kinds.size() != levels || results.size() != levels || gameLevels.size() != levels || models.size() != levels) {
    bad("expected " + std::to_string(levels) + " levels, the report lists " + std::to_string(kinds.size()) +
        " kinds, " + std::to_string(results.size()) + " results, " + std::to_string(gameLevels.size()) +
        " level numbers, " + std::to_string(models.size()) + " models");
    return 1;
  }
  if (argc > 3 && gameLevels.front() != std::atoi(argv[3]))
    bad("the run started at level " + std::to_string(gameLevels.front()) + ", not at the saved " + argv[3]);
  for (size_t i = 0; i < levels; ++i) {
    const std::string at = "level " + std::to_string(i) + " (GameLevel " + std::to_string(gameLevels[i]) + ", " +
                           kinds[i] + ", " + results[i] + ")";
    if (results[i] != "finished" && results[i] != "failed") bad(at + ": unknown result");
    const bool special = kinds[i] == "TimeTrial" || kinds[i] == "LimitedShots";
    const bool previousWonSpecial =
        i > 0 && (kinds[i - 1] == "TimeTrial" || kinds[i - 1] == "LimitedShots") && results[i - 1] == "finished";
    if (kinds[i] == "BirdSeason") {
      if (!previousWonSpecial && i > 0) bad(at + ": a bird season without a won special level before it");
    } else if (previousWonSpecial) {
      bad(at + ": a won special level must be followed by a bird season");
    }
    if (kinds[i] != "BirdSeason" && (gameLevels[i] % 5 == 4) != special)
      bad(at + ": levels 4, 9, 14, ... and only they are time trials or limited-shots levels");
    if (kinds[i] == "Normal" && results[i] != "finished") bad(at + ": a normal level cannot fail");
    // Every level names its animal; only a bird season's is the birds.
    if (i < models.size() && (models[i].empty() || (models[i] == "birds") != (kinds[i] == "BirdSeason")))
      bad(at + ": its animal is '" + models[i] + "'");
    if (i > 0) {
      // A bird season uses up no level number; every other level does.
      const int expected = gameLevels[i - 1] + (kinds[i - 1] == "BirdSeason" ? 0 : 1);
      if (gameLevels[i] != expected)
        bad(at + ": level number " + std::to_string(gameLevels[i]) + " after " + std::to_string(gameLevels[i - 1]));
    }
  }
  return fail;
}
