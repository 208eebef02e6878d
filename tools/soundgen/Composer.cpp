/*
 * Writes a looped song from a Style, with every random choice drawn from one generator seeded by
 * that style. The melody comes first: each form letter gets a Motif, a rhythm with relative
 * heights, which Realise fits to the chords of the phrase at hand. Accompaniment, bass and drums
 * follow bar by bar without looking at the tune. Pitches are chosen as scale steps or semitones
 * above the tonic, so the harmony rules work in any key, and times are in beats, four to a bar.
 */
#include "tools/soundgen/Composer.h"

#include <algorithm>
#include <map>

namespace kestrabo::soundgen {

namespace {

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// Scale steps count up the major scale from the tonic: 7 is the octave.
int StepToSemitones(int step) {
  // Rounds the octave down for negative steps too, where plain division would leave a negative
  // index into kMajor. Step -1 gives octave -1 and degree 6, so -12 + 11 = -1 semitone; step -7
  // gives degree 0, so -12.
  int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
  int degree = step - octave * 7;
  return octave * 12 + kMajor[degree];
}

bool IsChordTone(int step, int chord) {
  // Adding 7 before the second modulo keeps d in 0..6 for steps below the chord. Step 1 against
  // chord 4 gives -3, then 4, the chord's fifth.
  int d = ((step - chord) % 7 + 7) % 7;
  return d == 0 || d == 2 || d == 4;
}

// A note of a motif, kept as an intention so the same motif can be fitted
// to other chords: its height above the phrase's first note, and whether it
// must land on a chord tone.
struct MotifNote {
  double beat;  // within the phrase
  double beats;
  bool chordTone;
  int offset;  // scale steps from the phrase's starting note
};

using Motif = std::vector<MotifNote>;

// Bar rhythms in beats; negative values are rests.
const std::vector<std::vector<double>>& BarRhythms() {
  // The lengths of a row, rests counted by size, must add up to 4: MakeMotif starts each bar at a
  // fixed beat, so a longer row would run into the next bar.
  static const std::vector<std::vector<double>> list = {
      {1, 1, 1, 1},
      {0.5, 0.5, 1, 1, 1},
      {1.5, 0.5, 1, 1},
      {0.5, 0.5, 0.5, 0.5, 1, 1},
      {1, 0.5, 0.5, 2},
      {0.75, 0.25, 1, 0.5, 0.5, 1},
      {-0.5, 0.5, 0.5, 0.5, 1, 1},
      {1, 1, 0.5, 0.5, 1},
  };
  return list;
}

const std::vector<std::vector<double>>& EndRhythms() {
  static const std::vector<std::vector<double>> list = {
      {1, 1, 2}, {2, 2}, {1, 0.5, 0.5, 2}, {3, -1}, {0.5, 0.5, 1, 2},
  };
  return list;
}

// Four bars: a first idea, its continuation to the phrase's high point, the
// idea again as a sequence (moved up or down), and a cadence.
Motif MakeMotif(Rng& rng) {
  Motif motif;
  const auto& bars = BarRhythms();
  const auto& ends = EndRhythms();
  auto pick = [&rng](const std::vector<std::vector<double>>& list) {
    return list[static_cast<size_t>(rng.Int(0, static_cast<int>(list.size()) - 1))];
  };
  const std::vector<double> first = pick(bars), second = pick(bars), last = pick(ends);
  // The third bar borrows the first bar's rhythm, which lets it repeat that bar's offsets note for
  // note.
  const std::vector<double>* rhythm[4] = {&first, &second, &first, &last};
  const bool arch = rng.Chance(0.7);
  const int peak = rng.Int(4, 6) * (arch ? 1 : -1);
  const int sequence = rng.Chance(0.5) ? 2 : (rng.Chance(0.5) ? -2 : 1);
  const int ending = rng.Chance(0.5) ? 0 : (rng.Chance(0.5) ? -3 : 2);
  std::vector<int> firstBar;

  for (int bar = 0; bar < 4; ++bar) {
    double beat = bar * 4.0;
    int index = 0;
    std::vector<double> notes;
    for (double len : *rhythm[bar])
      if (len > 0) notes.push_back(len);
    const int count = static_cast<int>(notes.size());
    for (double len : *rhythm[bar]) {
      if (len <= 0) {
        beat -= len;
        continue;
      }
      // Rests are not counted, so u runs from 0 to 1 over the sounding notes. The {3, -1} ending
      // has only one, which would divide by zero and takes 0 instead.
      const double u = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
      int offset;
      if (bar == 0) {
        offset = static_cast<int>(std::lround(peak * 0.6 * u)) + (index % 2 && rng.Chance(0.4) ? 1 : 0);
        firstBar.push_back(offset);
      } else if (bar == 1) {
        offset = static_cast<int>(std::lround(Lerp(peak * 0.6, peak, std::sin(kPi * 0.5 * u))));
      } else if (bar == 2) {
        offset = firstBar[static_cast<size_t>(std::min(index, static_cast<int>(firstBar.size()) - 1))] + sequence;
      } else {
        offset = static_cast<int>(std::lround(Lerp(peak * 0.5 + sequence, ending, u)));
      }
      const bool strong = std::fabs(beat - std::round(beat)) < 1e-6 && static_cast<int>(std::round(beat)) % 2 == 0;
      motif.push_back({beat, len, strong || len >= 2, offset});
      beat += len;
      ++index;
    }
  }
  // The phrase comes to rest on a chord tone.
  motif.back().chordTone = true;
  return motif;
}

// Fits a motif to four bars of chords, from a starting note, and appends
// the notes; returns the last note.
int Realise(const Motif& motif, const std::vector<int>& chords, size_t firstBar, int start, int lo, int hi,
            std::vector<std::pair<MotifNote, int>>& out) {
  int step = start;
  int previousOffset = 0;
  bool first = true;
  for (const MotifNote& n : motif) {
    int chord = chords[(firstBar + static_cast<size_t>(n.beat / 4.0)) % chords.size()];
    // Folding by 7 steps keeps the scale degree: with hi at 11, a target of 13 becomes 6. The
    // moves below come after it and may carry a note a little past lo or hi.
    int target = start + n.offset;
    while (target > hi) target -= 7;
    while (target < lo) target += 7;
    // No note said twice in a row: move on in the direction the tune goes.
    const int direction =
        n.offset > previousOffset ? 1 : (n.offset < previousOffset ? -1 : (step < (lo + hi) / 2 ? 1 : -1));
    // With chord 0 and a rising tune on step 4, a second 4 that must be a chord tone goes to 5, 6
    // and then 7. Neighbouring chord tones are at most three steps apart, so the loop always
    // reaches one.
    if (!first && target == step) {
      target += direction;
      if (n.chordTone)
        for (int d = 0; d < 3 && !IsChordTone(target, chord); ++d) target += direction;
    }
    previousOffset = n.offset;
    first = false;
    if (n.chordTone && !IsChordTone(target, chord)) {
      // The chord tone nearest the target, leaning toward where the tune was.
      const int lean = step > target ? 1 : -1;
      // With chord 0, target 6 and the tune on 7, the nearest chord tone is 7 itself, which would
      // repeat the note; the search goes on and settles on 4.
      for (int d = 1; d <= 3; ++d) {
        if (target + lean * d != step && IsChordTone(target + lean * d, chord)) {
          target += lean * d;
          break;
        }
        if (target - lean * d != step && IsChordTone(target - lean * d, chord)) {
          target -= lean * d;
          break;
        }
      }
    }
    step = target;
    out.push_back({n, step});
  }
  return step;
}

void AddDrums(Song& song, const Style& style, Rng& rng) {
  struct Pattern {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* extra;
    Instrument extraInstrument;
    Instrument snareInstrument;
  };
  // Sixteen characters to a pattern, one for each sixteenth of a bar. Style::drumStyle indexes
  // this table directly, so it must stay within 0..5.
  static const Pattern patterns[] = {
      {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "xxxxxxxxxxxxxxxx", Instrument::kShaker,
       Instrument::kSnare},
      {"x.......x.......", "....x.......x...", "..x...x...x...x.", "x...............", Instrument::kCowbell,
       Instrument::kSnare},
      {"x......x.x......", "............x...", "x.x.x.x.x.x.x.x.", "....x.......x...", Instrument::kShaker,
       Instrument::kClap},
      {"x...x...x...x...", "....x.......x...", "xxxxxxxxxxxxxxxx", "..x...x...x...x.", Instrument::kOpenHat,
       Instrument::kSnare},
      {"x.....x.x.......", "....x.......x...", "x.xxx.xxx.xxx.xx", "....x.......x...", Instrument::kShaker,
       Instrument::kSnare},
      {"x..x....x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", "....x.......x...", Instrument::kClap,
       Instrument::kSnare},
  };
  const Pattern& p = patterns[style.drumStyle];
  Part kick{Instrument::kKick, 0.42, 0.0, {}};
  Part snare{p.snareInstrument, 0.3, 0.25, {}};
  Part hat{Instrument::kHiHat, style.drumStyle == 3 ? 0.07 : 0.1, 0.05, {}};
  Part extra{p.extraInstrument, p.extraInstrument == Instrument::kShaker ? 0.06 : 0.12, 0.1, {}};
  for (int bar = 0; bar < static_cast<int>(style.chords.size()); ++bar) {
    // Every eighth bar ends with a snare roll back into the top.
    const bool fill = bar % 8 == 7 || bar == static_cast<int>(style.chords.size()) - 1;
    for (int s = 0; s < 16; ++s) {
      const double beat = bar * 4.0 + s * 0.25;
      // Drawn once for every step, struck or not, so editing a pattern leaves the loudness of
      // later hits as it was.
      const double human = rng.Range(0.88, 1.0);
      const bool inFill = fill && s >= 12;
      if (p.kick[s] == 'x' && !(inFill && s > 12)) kick.notes.push_back({beat, 0.25, 0, human});
      if (inFill) {
        // The roll swells over its four steps, 0.45, 0.60, 0.75, 0.90, each times the random
        // touch. The continue keeps the hat and the extra out of it.
        snare.notes.push_back({beat, 0.25, 0, (0.45 + 0.15 * (s - 12)) * human});
        continue;
      }
      if (p.snare[s] == 'x') snare.notes.push_back({beat, 0.25, 0, human});
      if (p.hat[s] == 'x') hat.notes.push_back({beat, 0.25, 0, (s % 4 == 0 ? 1.0 : 0.7) * human});
      if (p.extra[s] == 'x' && !(p.extraInstrument == Instrument::kCowbell && bar % 2 == 1))
        extra.notes.push_back({beat, 0.25, 0, (s % 2 == 0 ? 0.9 : 0.6) * human});
    }
  }
  for (Part* part : {&kick, &snare, &hat, &extra}) song.parts.push_back(std::move(*part));
}

std::vector<int> ChordSteps(int chord) {
  return {chord, chord + 2, chord + 4};
}

void AddBass(Song& song, const Style& style) {
  Part bass{style.bass, 0.26, 0.0, {}};
  const int base = style.root - 24;
  const size_t bars = style.chords.size();
  for (size_t bar = 0; bar < bars; ++bar) {
    const int chord = style.chords[bar];
    const int next = style.chords[(bar + 1) % bars];
    // Chords above the fifth degree are taken from the octave below to keep the bass compact.
    // Chord 5 becomes step -2, or -3 semitones, so roots span -3 to +7 around the base.
    const int root = base + StepToSemitones(chord > 4 ? chord - 7 : chord);
    const int fifth = root + 7;
    const int nextRoot = base + StepToSemitones(next > 4 ? next - 7 : next);
    const double b = bar * 4.0;
    switch (style.bassStyle) {
      case 0:
        bass.notes.push_back({b, 1.9, root, 1.0});
        bass.notes.push_back({b + 2, 1.4, fifth, 0.85});
        // A passing note that leans into the next bar's root.
        bass.notes.push_back({b + 3.5, 0.45, nextRoot + (nextRoot > root ? -1 : 2), 0.7});
        break;
      case 1:
        bass.notes.push_back({b, 0.8, root, 1.0});
        bass.notes.push_back({b + 2, 0.8, fifth - 12, 0.9});
        break;
      case 2:
        for (int e = 0; e < 8; ++e)
          bass.notes.push_back({b + e * 0.5, 0.4, root + (e % 2 ? 12 : 0), e % 2 ? 0.7 : 1.0});
        break;
      default:
        bass.notes.push_back({b, 1.3, root, 1.0});
        bass.notes.push_back({b + 1.5, 0.9, root, 0.8});
        bass.notes.push_back({b + 2.5, 0.45, fifth, 0.8});
        bass.notes.push_back({b + 3, 0.45, root + 12, 0.8});
        // Leads into the next root from a whole tone below when that root is higher, otherwise
        // from a whole tone above: from 36 to 41 it plays 39.
        bass.notes.push_back({b + 3.5, 0.45, nextRoot + (nextRoot > root ? -2 : 2), 0.7});
        break;
    }
  }
  song.parts.push_back(std::move(bass));
}

// Chord notes near middle C, each chord voiced close to the one before.
std::vector<int> Voicing(const Style& style, int chord, const std::vector<int>& previous) {
  // Each voice finds its partner in `previous` by position, so that list must be in the order this
  // function returned it, not sorted by pitch.
  std::vector<int> notes;
  for (int s : ChordSteps(chord)) {
    // With tonic 60, chord 0 gives 60, 64, 67. Chord 4 after it starts as 67, 71, 74, each 7 above
    // its partner, so each drops an octave to 55, 59, 62.
    int midi = style.root + StepToSemitones(s);
    if (!previous.empty()) {
      int ref = previous[notes.size()];
      while (midi - ref > 6) midi -= 12;
      while (ref - midi > 6) midi += 12;
    } else {
      while (midi > style.root + 7) midi -= 12;
    }
    notes.push_back(midi);
  }
  return notes;
}

void AddAccompaniment(Song& song, const Style& style) {
  // Running sixteenths fill more of the bar, so they play softer.
  Part comp{style.accompaniment, style.accompanimentStyle == 2 ? 0.09 : 0.16, 0.3, {}};
  Part pad{Instrument::kPad, 0.1, 0.5, {}};
  std::vector<int> voicing;
  for (size_t bar = 0; bar < style.chords.size(); ++bar) {
    // The unsorted voicing is carried to the next bar for pairing; the patterns below use a sorted
    // copy, where 0 is the lowest note.
    voicing = Voicing(style, style.chords[bar], voicing);
    std::vector<int> up = voicing;
    std::sort(up.begin(), up.end());
    const double b = bar * 4.0;
    if (style.pad)
      for (int n : up) pad.notes.push_back({b, 3.9, n, 0.8});
    switch (style.accompanimentStyle) {
      case 0: {
        // Entry 3 stands for the lowest note an octave up, which gives the three-note chord a
        // fourth step to turn round on.
        const int order[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int e = 0; e < 8; ++e) {
          int n = order[e] == 3 ? up[0] + 12 : up[static_cast<size_t>(order[e])];
          comp.notes.push_back({b + e * 0.5, 0.45, n + 12, e % 2 ? 0.7 : 0.9});
        }
        break;
      }
      case 1: {
        const double at[4] = {0, 1, 1.5, 2.5};
        const int pick[4] = {0, 2, 1, 2};
        for (int e = 0; e < 4; ++e) comp.notes.push_back({b + at[e], 0.9, up[static_cast<size_t>(pick[e])], 0.8});
        break;
      }
      case 2: {
        for (int s = 0; s < 16; ++s) {
          // Runs up three notes, then the same three an octave higher, and repeats. The accent
          // comes every fourth step, so it lands on chord notes 0, 1, 2, 0 in turn.
          int n = up[static_cast<size_t>(s % 3)] + 12 * (1 + (s / 3) % 2);
          comp.notes.push_back({b + s * 0.25, 0.22, n, s % 4 == 0 ? 0.8 : 0.55});
        }
        break;
      }
      case 3: {
        for (int e = 0; e < 4; ++e)
          for (int n : up) comp.notes.push_back({b + e + 0.5, 0.3, n + 12, 0.6});
        break;
      }
      default: {
        for (int beat : {1, 3})
          for (int n : up) comp.notes.push_back({b + beat, 0.4, n, 0.7});
        break;
      }
    }
  }
  song.parts.push_back(std::move(comp));
  if (style.pad) song.parts.push_back(std::move(pad));
}

void AddMelody(Song& song, const Style& style, Rng& rng) {
  Part lead{style.lead, 0.3, 0.25, {}};
  Part alt{style.altLead, 0.28, 0.3, {}};
  Part sparkle{Instrument::kGlock, 0.1, 0.4, {}};
  std::map<char, Motif> motifs;
  std::map<char, int> starts;
  const int lo = -2, hi = 11;
  int step = 2;
  for (size_t phrase = 0; phrase < style.form.size(); ++phrase) {
    const char letter = style.form[phrase];
    if (!motifs.count(letter)) {
      motifs[letter] = MakeMotif(rng);
      // New tunes start on a chord tone of their first bar, near the middle.
      int chord = style.chords[(phrase * 4) % style.chords.size()];
      int first = phrase == 0 ? 2 : step;
      while (!IsChordTone(first, chord)) ++first;
      // Taking off 7 keeps the chord tone and brings the start back to the middle: after a tune
      // that ended on 9, one over chord 0 starts on 2.
      starts[letter] = first > 6 ? first - 7 : first;
    }
    // A tune that comes back starts where it started the first time, so it
    // is heard as the same tune.
    std::vector<std::pair<MotifNote, int>> notes;
    step = Realise(motifs[letter], style.chords, phrase * 4, starts[letter], lo, hi, notes);
    const bool isAlt = letter != style.form[0];
    for (const auto& [n, s] : notes) {
      const int midi = style.root + 12 * style.leadOctave + StepToSemitones(s);
      const double beat = phrase * 16.0 + n.beat;
      const double velocity = (std::fmod(n.beat, 2.0) < 1e-6 ? 0.95 : 0.8) * rng.Range(0.92, 1.0);
      (isAlt ? alt : lead).notes.push_back({beat, n.beats * 0.92, midi, velocity});
      if (style.sparkle && phrase >= 2) sparkle.notes.push_back({beat, n.beats * 0.5, midi + 12, velocity * 0.8});
    }
  }
  song.parts.push_back(std::move(lead));
  if (!alt.notes.empty()) song.parts.push_back(std::move(alt));
  if (!sparkle.notes.empty()) song.parts.push_back(std::move(sparkle));
}

}  // namespace

// The order of the calls matters: melody and drums draw from the same generator, so a change in
// how many numbers the melody takes also changes the loudness of the drum hits. The tune lasts 16
// beats per form letter but the song's length comes from the chord list, so a recipe needs four
// chords for each letter.
Song Compose(const Style& style) {
  Song song;
  song.name = style.name;
  song.bpm = style.bpm;
  song.bars = static_cast<int>(style.chords.size());
  song.swing = style.swing;
  Rng rng(style.seed);
  AddMelody(song, style, rng);
  AddAccompaniment(song, style);
  AddBass(song, style);
  AddDrums(song, style, rng);
  return song;
}

}  // namespace kestrabo::soundgen
