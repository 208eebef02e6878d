// kestrabo-soundgen: writes the game's sound effects and animal calls as WAV
// files, its music loops as Ogg Vorbis (the game streams them, so they stay
// compressed while they play), and a manifest (sounds.toml) naming them by group.
// Deterministic: the same build writes the same bytes every time.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFile.h"
#include "tools/soundgen/AnimalCalls.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/detail/Mastering.h"

namespace kestrabo::soundgen {
namespace {

// Vorbis quality of the music: about 64 kbit/s for these mono loops, which
// keeps their bright instruments clean.
constexpr float kMusicQuality = 0.3f;

struct Output {
  std::string section;  // manifest table, e.g. "fx" or "animal.Cow"
  std::string key;      // e.g. "TapToAim" or "RepeatingIdle"
  std::string file;     // relative to the output folder
  double minSeconds, maxSeconds;
  Buffer samples;
};

// One pool, one animal or one song: the unit of work run in parallel.
struct Job {
  std::string section;
  std::function<std::vector<Output>()> run;
};

std::vector<Job> Plan() {
  std::vector<Job> plan;
  for (const std::string& pool : EffectPoolNames())
    plan.push_back(
        {"fx", [pool] {
           std::vector<Output> out;
           EffectPool made = MakeEffectPool(pool);
           for (size_t i = 0; i < made.clips.size(); ++i)
             out.push_back({"fx", pool, fmt::format("fx/{}_{}.wav", pool, i + 1), 0.05, 2.0, std::move(made.clips[i])});
           return out;
         }});
  auto addCalls = [&plan](const std::string& group, const std::string& kind) {
    const std::string section = group + "." + kind;
    plan.push_back({section, [group, kind, section] {
                      AnimalCallSet set = MakeAnimalCalls(group, kind);
                      std::vector<Output> out;
                      auto add = [&](const char* key, std::vector<Buffer>& clips) {
                        for (size_t i = 0; i < clips.size(); ++i)
                          out.push_back({section, key, fmt::format("{}/{}_{}_{}.wav", group, kind, key, i + 1), 0.05,
                                         2.0, std::move(clips[i])});
                      };
                      add("RepeatingIdle", set.idle);
                      add("Shoot", set.shoot);
                      add("Hit", set.hit);
                      return out;
                    }});
  };
  for (const auto& a : SkinAnimalNames()) addCalls("animal", a);
  for (const auto& b : BirdNames()) addCalls("bird", b);
  auto addSongs = [&plan](const std::string& key, const std::vector<Song>& songs) {
    for (const Song& song : songs)
      plan.push_back({"music", [key, song] {
                        return std::vector<Output>{
                            {"music", key, fmt::format("music/{}.ogg", song.name), 30.0, 60.0, RenderLoop(song)}};
                      }});
  };
  addSongs("LevelMusic", LevelSongs());
  addSongs("BonusLevelMusic", BonusSongs());
  return plan;
}

std::string Manifest(const std::vector<Output>& outputs) {
  std::string text =
      "# Written by kestrabo-soundgen. File names are relative to this folder.\n"
      "format = 1\n";
  std::string section;
  std::string key;
  for (size_t i = 0; i < outputs.size(); ++i) {
    const Output& o = outputs[i];
    if (o.section != section) {
      if (!key.empty()) text += "]\n";
      key.clear();
      section = o.section;
      text += fmt::format("\n[{}]\n", section);
    }
    if (o.key != key) {
      if (!key.empty()) text += "]\n";
      key = o.key;
      text += fmt::format("{} = [", key);
    } else {
      text += ", ";
    }
    text += fmt::format("\"{}\"", o.file);
  }
  if (!key.empty()) text += "]\n";
  return text;
}

}  // namespace
}  // namespace kestrabo::soundgen

int main(int argc, char** argv) {
  using namespace kestrabo::soundgen;
  CLI::App app{"Generates Kestrabo's sound effects, animal calls and music loops."};
  std::filesystem::path out;
  std::string only;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  app.add_option("--out", out, "Folder to write into (created if missing)")->required();
  app.add_option("--only", only,
                 "Write only the groups whose manifest table starts with this (fx, animal, bird, music)");
  app.add_option("--jobs", jobs, "Sounds made at once")->check(CLI::Range(1u, 64u));
  CLI11_PARSE(app, argc, argv);

  std::vector<Job> plan = Plan();
  std::erase_if(plan, [&](const Job& j) { return !only.empty() && j.section.rfind(only, 0) != 0; });

  // Each sound is independent of the others, so making them in parallel
  // changes nothing in the result; the manifest keeps the plan's order.
  std::vector<std::vector<Output>> made(plan.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned j = 0; j < std::min<size_t>(jobs, plan.size()); ++j)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < plan.size();) made[i] = plan[i].run();
    });
  for (auto& w : workers) w.join();
  std::vector<Output> outputs;
  for (auto& list : made)
    for (auto& o : list) outputs.push_back(std::move(o));

  int problems = 0;
  for (const Output& o : outputs) {
    const double seconds = static_cast<double>(o.samples.size()) / kRate;
    const double peak = Peak(o.samples);
    if (seconds < o.minSeconds || seconds > o.maxSeconds || peak >= 0.99 || Rms(o.samples) < 0.005) {
      std::fprintf(stderr, "soundgen: %s is out of bounds (%.3f s, peak %.3f, rms %.4f)\n", o.file.c_str(), seconds,
                   peak, Rms(o.samples));
      ++problems;
    }
    std::error_code ec;
    std::filesystem::create_directories((out / o.file).parent_path(), ec);
    auto clip = engine::AudioClip::FromFloats(o.file, 1, kRate, o.samples);
    std::string error;
    const bool ogg = std::filesystem::path(o.file).extension() == ".ogg";
    if (!(ogg ? engine::AudioFile::SaveOgg(*clip, out / o.file, kMusicQuality, &error)
              : engine::AudioFile::SaveWav(*clip, out / o.file, &error))) {
      std::fprintf(stderr, "soundgen: %s\n", error.c_str());
      return 1;
    }
  }
  if (problems) return 1;

  // The manifest goes last: its presence means every file is there.
  std::ofstream manifest(out / "sounds.toml", std::ios::trunc);
  manifest << Manifest(outputs);
  manifest.close();
  if (!manifest) {
    std::fprintf(stderr, "soundgen: cannot write %s\n", (out / "sounds.toml").c_str());
    return 1;
  }
  std::printf("soundgen: %zu sounds in %s\n", outputs.size(), out.c_str());
  return 0;
}
