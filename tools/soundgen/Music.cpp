/*
 * Mixes a song down to one loop buffer. Notes are rendered part by part and added, wrapped at the
 * loop's end, to a dry bus and a reverb send; the send becomes pure reverb, joins the dry signal,
 * and the sum is filtered, saturated and levelled. The loop's length is a divisor here, so a song
 * needs at least one bar and a positive tempo.
 */
#include "tools/soundgen/Music.h"

#include "tools/soundgen/detail/Mastering.h"

namespace kestrabo::soundgen {

namespace {

// Instruments listed here are rendered at 0 Hz, so a pitched one must not be added.
bool IsDrum(Instrument i) {
  switch (i) {
    case Instrument::kKick:
    case Instrument::kSnare:
    case Instrument::kHiHat:
    case Instrument::kOpenHat:
    case Instrument::kClap:
    case Instrument::kShaker:
    case Instrument::kCowbell:
      return true;
    default:
      return false;
  }
}

// With swing 0.12, beat 2.5 moves to 2.62 and beat 2.75 to 2.81; positions off the quarter-beat
// grid stay put.
double Swung(double beat, double swing) {
  double frac = beat - std::floor(beat);
  if (std::fabs(frac - 0.5) < 1e-6) return beat + swing;
  if (std::fabs(frac - 0.25) < 1e-6 || std::fabs(frac - 0.75) < 1e-6) return beat + swing * 0.5;
  return beat;
}

}  // namespace

Buffer RenderLoop(const Song& song) {
  const double secondsPerBeat = 60.0 / song.bpm;
  const size_t length = Samples(song.seconds());
  Buffer dry(length, 0.0f), send(length, 0.0f);
  uint64_t seed = 1;
  for (const Part& part : song.parts) {
    for (const NoteEvent& note : part.notes) {
      const double hz = IsDrum(part.instrument) ? 0.0 : MidiToHz(note.midi);
      // Each note takes the next seed, so repeated drum hits differ. Reordering parts or notes
      // therefore changes the noise.
      Buffer sound = RenderNote(part.instrument, hz, note.beats * secondsPerBeat, note.velocity, seed++);
      const size_t start = Samples(Swung(note.beat, song.swing) * secondsPerBeat) % length;
      for (size_t i = 0; i < sound.size(); ++i) {
        const size_t at = (start + i) % length;
        dry[at] += static_cast<float>(sound[i] * part.gain);
        send[at] += static_cast<float>(sound[i] * part.gain * part.reverbSend);
      }
    }
  }

  Reverb reverb(0.8, 0.4);
  // Captured by reference, so both passes share one reverb state.
  ProcessLoop(send, [&reverb](double x) { return reverb.Process(x); });
  Buffer mix(length);
  for (size_t i = 0; i < length; ++i) mix[i] = dry[i] + 0.8f * send[i];

  // Rumble filter and a gentle saturating bus, also run around the loop.
  Biquad highPass;
  highPass.SetHighPass(35.0, 0.707);
  ProcessLoop(mix, [&highPass](double x) { return highPass.Process(x); });
  // Every loop at the same loudness, peaks kept clear of full scale.
  NormalisePeak(mix, 1.0);
  SoftClip(mix, 1.6);
  const double rms = Rms(mix);
  if (rms > 0.0)
    for (float& x : mix) x = static_cast<float>(x * (0.2 / rms));
  // The clipped loop peaks at 1.0, so an RMS of 0.2 there leaves the peak at 1.0 and this cap then
  // lowers the RMS to 0.178.
  if (Peak(mix) > 0.89) NormalisePeak(mix, 0.89);
  return mix;
}

}  // namespace kestrabo::soundgen
