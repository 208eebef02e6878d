#pragma once
#include "tools/soundgen/detail/Dsp.h"

namespace kestrabo::soundgen {

enum class Instrument {
  kPluck,       // plucked string
  kMarimba,     // wooden bars
  kGlock,       // glockenspiel
  kEPiano,      // electric piano
  kSquareLead,  // soft square-wave lead
  kFlute,
  kSynthBass,
  kRoundBass,
  kPad,  // warm held chords
  kKick,
  kSnare,
  kHiHat,
  kOpenHat,
  kClap,
  kShaker,
  kCowbell,
};

// One note: `hold` seconds held, with its natural release after; velocity 0..1.
Buffer RenderNote(Instrument instrument, double hz, double hold, double velocity, uint64_t seed);

}  // namespace kestrabo::soundgen
