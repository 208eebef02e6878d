/*
 * Describes six songs as Style values and hands each to Compose, which yields the Song that the
 * renderer takes. In all six, chords holds four entries for each letter of form, so the two must
 * be edited together. Seeds, roots and drum styles differ from song to song, and a field that is
 * not assigned keeps its Style default.
 */
#include "tools/soundgen/Composer.h"
#include "tools/soundgen/Music.h"

// The six loops. Each ends on the dominant so that it falls back into its
// own first bar, and all stay in bright major keys at an easy tempo.
namespace kestrabo::soundgen {

// The songs are composed anew on each call and returned in the order Meadow, Barnyard, SunnyPorch.
std::vector<Song> LevelSongs() {
  Style meadow;
  meadow.name = "Meadow";
  meadow.root = 60;
  meadow.bpm = 104;
  // Degrees count from 0, so 4 is the dominant. AABA has four letters, hence sixteen entries.
  meadow.chords = {0, 4, 5, 3, 0, 4, 3, 4, 5, 3, 0, 4, 3, 4, 0, 4};
  meadow.form = "AABA";
  // All melodic and bass roles take pitched instruments; a drum here would lose its pitch, as
  // RenderLoop gives drums 0 Hz.
  meadow.lead = Instrument::kFlute;
  meadow.altLead = Instrument::kGlock;
  meadow.accompaniment = Instrument::kMarimba;
  meadow.accompanimentStyle = 0;
  meadow.bass = Instrument::kRoundBass;
  meadow.bassStyle = 0;
  meadow.drumStyle = 0;
  meadow.pad = true;
  meadow.seed = 11;

  Style barnyard;
  barnyard.name = "Barnyard";
  barnyard.root = 55;
  barnyard.bpm = 120;
  // Five letters in the form below, so twenty entries.
  barnyard.chords = {0, 0, 3, 0, 0, 0, 4, 4, 3, 3, 0, 5, 1, 4, 0, 4, 0, 3, 4, 4};
  barnyard.form = "AABCA";
  barnyard.lead = Instrument::kSquareLead;
  barnyard.altLead = Instrument::kPluck;
  barnyard.accompaniment = Instrument::kPluck;
  barnyard.accompanimentStyle = 4;
  barnyard.bass = Instrument::kRoundBass;
  barnyard.bassStyle = 1;
  barnyard.drumStyle = 1;
  barnyard.leadOctave = 1;
  barnyard.seed = 23;

  Style porch;
  porch.name = "SunnyPorch";
  porch.root = 65;
  porch.bpm = 96;
  porch.chords = {0, 5, 1, 4, 0, 5, 3, 4, 2, 5, 1, 4, 3, 4, 0, 4};
  porch.form = "AABA";
  porch.lead = Instrument::kMarimba;
  porch.altLead = Instrument::kFlute;
  porch.accompaniment = Instrument::kEPiano;
  porch.accompanimentStyle = 1;
  porch.bass = Instrument::kRoundBass;
  porch.bassStyle = 0;
  porch.drumStyle = 2;
  porch.pad = true;
  porch.leadOctave = 0;
  // Song measures swing in beats; at 96 bpm, 0.12 beats is 75 ms.
  porch.swing = 0.12;
  porch.seed = 37;

  return {Compose(meadow), Compose(barnyard), Compose(porch)};
}

// Each of these is faster than the quickest level song: 140, 132 and 128 bpm against 120. Their
// forms run to six letters, so each has 24 chords.
std::vector<Song> BonusSongs() {
  Style rush;
  rush.name = "RushHour";
  rush.root = 62;
  rush.bpm = 140;
  rush.chords = {0, 4, 5, 3, 0, 4, 5, 3, 3, 4, 2, 5, 1, 3, 4, 4, 0, 4, 5, 3, 3, 4, 0, 4};
  rush.form = "AABCAB";
  rush.lead = Instrument::kSquareLead;
  rush.altLead = Instrument::kGlock;
  rush.accompaniment = Instrument::kPluck;
  rush.accompanimentStyle = 2;
  rush.bass = Instrument::kSynthBass;
  rush.bassStyle = 2;
  rush.drumStyle = 3;
  rush.sparkle = true;
  rush.seed = 41;

  Style feathers;
  feathers.name = "FeatherChase";
  feathers.root = 63;
  feathers.bpm = 132;
  feathers.chords = {0, 3, 0, 4, 0, 3, 4, 0, 5, 3, 1, 4, 0, 3, 0, 4, 3, 4, 2, 5, 1, 4, 0, 4};
  feathers.form = "AABACA";
  feathers.lead = Instrument::kPluck;
  feathers.altLead = Instrument::kGlock;
  feathers.accompaniment = Instrument::kMarimba;
  feathers.accompanimentStyle = 0;
  feathers.bass = Instrument::kSynthBass;
  feathers.bassStyle = 3;
  feathers.drumStyle = 4;
  feathers.leadOctave = 1;
  feathers.seed = 53;

  Style lastShot;
  lastShot.name = "LastShot";
  lastShot.root = 58;
  lastShot.bpm = 128;
  // The only progression of the six that opens on 5 instead of 0; it still closes on 0, 4.
  lastShot.chords = {5, 3, 0, 4, 5, 3, 0, 4, 3, 4, 5, 0, 3, 4, 1, 4, 5, 3, 0, 4, 3, 4, 0, 4};
  lastShot.form = "AABBAC";
  lastShot.lead = Instrument::kSquareLead;
  lastShot.altLead = Instrument::kFlute;
  lastShot.accompaniment = Instrument::kEPiano;
  lastShot.accompanimentStyle = 3;
  lastShot.bass = Instrument::kSynthBass;
  lastShot.bassStyle = 2;
  lastShot.drumStyle = 5;
  lastShot.pad = true;
  lastShot.leadOctave = 1;
  lastShot.seed = 67;

  return {Compose(rush), Compose(feathers), Compose(lastShot)};
}

}  // namespace kestrabo::soundgen
