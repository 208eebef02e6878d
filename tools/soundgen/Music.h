#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/Instruments.h"
#include "tools/soundgen/detail/Dsp.h"

namespace kestrabo::soundgen {

struct NoteEvent {
  double beat;   // from the start of the loop
  double beats;  // held for
  int midi;      // pitch (ignored by drums)
  double velocity;
};

struct Part {
  Instrument instrument;
  double gain;
  double reverbSend;
  std::vector<NoteEvent> notes;
};

struct Song {
  std::string name;
  double bpm;
  int bars;            // of four beats
  double swing = 0.0;  // delay of the off-beat eighths, in beats
  std::vector<Part> parts;

  double beats() const { return bars * 4.0; }
  double seconds() const { return beats() * 60.0 / bpm; }
};

// Renders the song as a seamless loop: notes that ring past the end sound
// at the start, and the reverb runs around the loop, so playing it on
// repeat has no seam.
Buffer RenderLoop(const Song& song);

// The music of the game: three loops for the normal levels, three for the
// special ones.
std::vector<Song> LevelSongs();
std::vector<Song> BonusSongs();

}  // namespace kestrabo::soundgen
