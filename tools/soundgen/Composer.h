#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/Music.h"

namespace kestrabo::soundgen {

// The recipe of one loop: key, tempo, chords and the band. The composer
// writes a melody over the chords in four-bar phrases (a letter of `form`
// each: the same letter brings back the same tune, fitted to its chords),
// and parts for bass, accompaniment and drums in the chosen styles.
struct Style {
  std::string name;
  int root;  // MIDI note of the key's tonic, around middle C
  double bpm;
  std::vector<int> chords;   // scale degree per bar, 0 = I ... 6 = vii
  std::string form;          // one letter per four bars
  Instrument lead, altLead;  // altLead carries phrases of the second letter onward
  Instrument accompaniment;
  Instrument bass;
  int accompanimentStyle = 0;  // 0 eighth arpeggio, 1 broken chord, 2 sixteenths, 3 off-beat stabs, 4 two-four stabs
  int bassStyle = 0;           // 0 root-fifth, 1 oom-pah, 2 driving eighths, 3 syncopated
  int drumStyle = 0;           // 0 gentle, 1 barn dance, 2 light swing, 3 driving, 4 bouncy, 5 syncopated
  bool pad = false;
  bool sparkle = false;  // a glockenspiel doubling the tune an octave up in later phrases
  int leadOctave = 1;    // octaves above the root for the tune
  double swing = 0.0;
  uint64_t seed = 1;
};

Song Compose(const Style& style);

}  // namespace kestrabo::soundgen
