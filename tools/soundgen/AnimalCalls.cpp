/*
 * Synthesizes the calls of fourteen animals from numbers alone, without recordings. Each animal
 * has a function returning three makers, for idle, shoot and hit, and a maker turns a variant
 * number into a finished Buffer. Most makers lay out voice keys along a time line, let Voice
 * render them with a set of VoiceParams and pass the result to Finish; a few mix sweeps or noise
 * bursts in, or use sweeps alone. MakeAnimalCalls is the way in: it finds the animal by name in
 * Table and runs each maker for variants 0 and 1.
 */
#include "tools/soundgen/AnimalCalls.h"

#include <functional>
#include <map>

#include "tools/soundgen/detail/FormantVoice.h"
#include "tools/soundgen/detail/Mastering.h"
#include "tools/soundgen/detail/Voices.h"

namespace kestrabo::soundgen {

namespace {

using Keys = std::vector<VoiceKey>;

// A syllable: silent edges around a pitch glide on one or two vowels.
void Syllable(Keys& keys, double at, double len, double from, double to, char v1, char v2, double amp, double noise,
              double rough) {
  // A key holds time, pitch, vowel, loudness, noise and roughness, in that order. The first and
  // last keys have loudness 0, so several syllables can follow one another in the same list with
  // silence between them.
  keys.push_back({at, from, v1, 0.0, noise, rough});
  // Full loudness comes after 12% of the length, with the pitch still at its start.
  keys.push_back({at + len * 0.12, from, v1, amp, noise, rough});
  // For a glide from 170 to 205 over 0.5 seconds starting at 0, this key falls at 0.35 with pitch
  // 170 + 0.7 * 35 = 194.5. The second vowel and the slight drop to 90% loudness are reached here
  // too.
  keys.push_back({at + len * 0.7, Lerp(from, to, 0.7), v2, amp * 0.9, noise, rough});
  keys.push_back({at + len, to, v2, 0.0, noise, rough});
}

// The last step of every maker. Most calls use the default peak; the rabbit, the chick and the
// parrot's whistle pass a lower one.
Buffer Finish(Buffer b, double peak = 0.7) {
  FinishEffect(b, peak, 0.03);
  return b;
}

// Fields not named here keep the defaults of VoiceParams; Sheep sets tremolo itself for that
// reason. Seeds are spaced by ten between makers and by at least a hundred between animals, so
// adding the variant gives each voice a seed of its own.
VoiceParams Params(double size, double brightness, double vibHz, double vibDepth, uint64_t seed,
                   double jitter = 0.012) {
  VoiceParams p;
  p.size = size;
  p.brightness = brightness;
  p.vibratoHz = vibHz;
  p.vibratoDepth = vibDepth;
  p.jitter = jitter;
  p.seed = seed;
  return p;
}

// Each call takes a variant number, which nudges pitch and timing.
struct Calls {
  // These outlive the animal function that builds them, so the makers must capture its local
  // helpers by value.
  std::function<Buffer(int)> idle, shoot, hit;
};

Calls Cow() {
  return {[](int v) {
            // p scales every pitch and L stretches the later keys. Variant 0 has p = 1 and L =
            // 1.3, variant 1 has p = 0.94 and L = 1.5, so the second call is lower and longer.
            double p = 1.0 - 0.06 * v, L = 1.3 + 0.2 * v;
            // Written key by key because Syllable takes two vowels at most and holds noise and
            // roughness constant. The first three times are fixed and the rest scale with L:
            // variant 0 has keys at 0, 0.1, 0.35, 1.04, 1.196 and 1.3. L must stay large enough to
            // keep the times rising.
            Keys k{{0.0, 118 * p, 'm', 0.0, 0.05, 0.2},     {0.1, 122 * p, 'm', 0.7, 0.05, 0.2},
                   {0.35, 140 * p, 'u', 1.0, 0.06, 0.25},   {0.8 * L, 128 * p, 'o', 1.0, 0.08, 0.3},
                   {0.92 * L, 104 * p, 'o', 0.7, 0.1, 0.3}, {L, 88 * p, 'u', 0.0, 0.1, 0.3}};
            return Finish(Voice(k, Params(0.72, 2400, 4.0, 0.012, 201 + v)));
          },
          [](int v) {
            Keys k;
            // The pitch rises here and falls in the hit call below, which also has more noise and
            // roughness.
            Syllable(k, 0.0, 0.5 + 0.05 * v, 170 + 10 * v, 205, 'u', 'o', 1.0, 0.08, 0.25);
            return Finish(Voice(k, Params(0.75, 3000, 5.0, 0.02, 211 + v)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.34, 165 - 10 * v, 82, 'o', 'm', 1.0, 0.15, 0.45);
            return Finish(Voice(k, Params(0.75, 2200, 4.0, 0.0, 221 + v)));
          }};
}

Calls Cat() {
  return {[](int v) {
            // Unlike the cow, the second variant is higher: p = 1.07 with L = 0.88.
            double p = 1.0 + 0.07 * v, L = 0.78 + 0.1 * v;
            // Passes through six vowels, with the highest pitch at 0.4 * L. For variant 0 that is
            // 0.312, safely after the fixed key at 0.16; a much smaller L would put the two out of
            // order.
            Keys k{{0.0, 520 * p, 'm', 0.0, 0.05, 0.05},       {0.07, 560 * p, 'm', 0.6, 0.05, 0.05},
                   {0.16, 640 * p, 'i', 1.0, 0.05, 0.05},      {0.4 * L, 760 * p, 'e', 1.0, 0.05, 0.05},
                   {0.65 * L, 700 * p, 'a', 0.95, 0.06, 0.05}, {0.88 * L, 560 * p, 'o', 0.6, 0.08, 0.05},
                   {L, 470 * p, 'u', 0.0, 0.1, 0.05}};
            return Finish(Voice(k, Params(1.7, 6000, 6.0, 0.015, 301 + v)));
          },
          [](int v) {
            // Roughness starts at 0.35 and drops to 0.1 and then 0.05 as the mouth opens, a change
            // Syllable cannot make. The variant moves only the peak pitch, from 860 to 900.
            Keys k{{0.0, 600, 'm', 0.0, 0.05, 0.35},
                   {0.06, 620, 'm', 0.8, 0.05, 0.35},
                   {0.2, 860 + 40.0 * v, 'a', 1.0, 0.05, 0.1},
                   {0.38, 760, 'o', 0.8, 0.08, 0.05},
                   {0.48, 640, 'u', 0.0, 0.1, 0.05}};
            return Finish(Voice(k, Params(1.7, 6500, 6.5, 0.02, 311 + v)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.32, 950 + 40 * v, 520, 'a', 'u', 1.0, 0.35, 0.2);
            return Finish(Voice(k, Params(1.7, 7000, 7.0, 0.02, 321 + v)));
          }};
}

Calls Donkey() {
  // Two syllables, a high noisy one and a low rough one. scale stretches the times and leaves the
  // pitch alone; p does the opposite. At scale 1 the first ends at 0.28, the second starts at 0.3
  // and the whole ends at 0.72.
  auto heeHaw = [](Keys& k, double at, double scale, double p) {
    Syllable(k, at, 0.28 * scale, 860 * p, 960 * p, 'i', 'i', 0.65, 0.45, 0.3);
    Syllable(k, at + 0.3 * scale, 0.42 * scale, 270 * p, 205 * p, 'a', 'o', 1.0, 0.12, 0.5);
  };
  return {[heeHaw](int v) {
            Keys k;
            double p = 1.0 - 0.05 * v;
            heeHaw(k, 0.0, 1.0, p);
            // Starts at 0.78, after the first pair has ended at 0.72, and is 2% higher so that the
            // two do not sound identical.
            heeHaw(k, 0.78, 1.0, p * 1.02);
            return Finish(Voice(k, Params(0.9, 3500, 5.0, 0.01, 401 + v)));
          },
          [heeHaw](int v) {
            Keys k;
            // At scale 0.75 the pair lasts 0.54 seconds instead of 0.72.
            heeHaw(k, 0.0, 0.75, 1.06 + 0.04 * v);
            return Finish(Voice(k, Params(0.9, 3800, 5.0, 0.01, 411 + v)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.38, 300 - 20 * v, 170, 'a', 'o', 1.0, 0.2, 0.6);
            return Finish(Voice(k, Params(0.9, 3000, 4.0, 0.0, 421 + v)));
          }};
}

Calls Elephant() {
  return {[](int v) {
            double p = 1.0 + 0.06 * v, L = 1.05 + 0.15 * v;
            // Pitch climbs from 420 to 660 in the first quarter second and then sinks slowly,
            // while the roughness keeps growing. With L = 1.05 the later keys fall at 0.63, 0.8925
            // and 1.05.
            Keys k{{0.0, 420 * p, 'a', 0.0, 0.1, 0.35},      {0.06, 450 * p, 'a', 0.9, 0.1, 0.35},
                   {0.25, 660 * p, 'e', 1.0, 0.08, 0.4},     {0.6 * L, 620 * p, 'e', 1.0, 0.08, 0.4},
                   {0.85 * L, 560 * p, 'a', 0.8, 0.1, 0.45}, {L, 500 * p, 'a', 0.0, 0.12, 0.45}};
            return Finish(Voice(k, Params(1.05, 8000, 7.0, 0.03, 501 + v, 0.02)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.5, 500 + 30 * v, 760, 'a', 'e', 1.0, 0.1, 0.4);
            return Finish(Voice(k, Params(1.05, 8500, 8.0, 0.035, 511 + v, 0.02)));
          },
          [](int v) {
            Keys k;
            // Far lower than the other two calls, so it also has its own smaller size and
            // brightness and falls back to the default jitter.
            Syllable(k, 0.0, 0.5, 95 + 8 * v, 75, 'u', 'm', 1.0, 0.15, 0.5);
            return Finish(Voice(k, Params(0.7, 1800, 3.0, 0.0, 521 + v)));
          }};
}

Calls Hog() {
  // Has its own keys because noise and roughness fade during the sound, from 0.25 to 0.2 and from
  // 0.6 to 0.5. It reaches full loudness within 0.03 seconds and lasts 0.22.
  auto oink = [](Keys& k, double at, double p) {
    k.push_back({at, 210 * p, 'o', 0.0, 0.25, 0.6});
    k.push_back({at + 0.03, 205 * p, 'o', 1.0, 0.25, 0.6});
    k.push_back({at + 0.12, 175 * p, 'i', 0.9, 0.2, 0.55});
    k.push_back({at + 0.22, 150 * p, 'i', 0.0, 0.2, 0.5});
  };
  return {[oink](int v) {
            Keys k;
            double p = 1.0 + 0.05 * v;
            oink(k, 0.0, p);
            // The second starts 0.11 seconds after the first has ended, or 0.15 in variant 1, and
            // is 4% lower.
            oink(k, 0.33 + 0.04 * v, p * 0.96);
            return Finish(Voice(k, Params(0.95, 3200, 5.0, 0.0, 601 + v, 0.03)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.55, 900 + 60 * v, 1150, 'i', 'e', 1.0, 0.2, 0.25);
            return Finish(Voice(k, Params(1.1, 6000, 9.0, 0.03, 611 + v, 0.03)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.3, 140 + 10 * v, 110, 'o', 'u', 1.0, 0.45, 0.7);
            return Finish(Voice(k, Params(0.95, 2500, 5.0, 0.0, 621 + v, 0.03)));
          }};
}

Calls Ostrich() {
  return {[](int v) {
            Keys k;
            double p = 1.0 - 0.05 * v;
            // Three syllables with short rests: they end at 0.45, 0.8 and 1.4, and the next ones
            // start at 0.55 and 0.9.
            Syllable(k, 0.0, 0.45, 78 * p, 72 * p, 'u', 'm', 1.0, 0.04, 0.12);
            Syllable(k, 0.55, 0.25, 80 * p, 76 * p, 'u', 'm', 0.8, 0.04, 0.12);
            Syllable(k, 0.9, 0.5, 76 * p, 66 * p, 'u', 'm', 1.0, 0.04, 0.15);
            return Finish(Voice(k, Params(0.65, 900, 3.0, 0.0, 701 + v)));
          },
          [](int v) {
            Keys k;
            // Noise of 0.75 outweighs what the other shoot calls use, which makes this one mostly
            // breath.
            Syllable(k, 0.0, 0.45, 280 + 20 * v, 340, 'a', 'a', 1.0, 0.75, 0.2);
            return Finish(Voice(k, Params(1.0, 5000, 4.0, 0.0, 711 + v)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.22, 90, 70, 'u', 'm', 1.0, 0.05, 0.2);
            // A half-loud, noisy puff that starts 0.01 seconds after the low syllable ends.
            Syllable(k, 0.23, 0.18, 300, 260, 'a', 'a', 0.5, 0.8, 0.1);
            return Finish(Voice(k, Params(0.8, 3000, 3.0, 0.0, 721 + v)));
          }};
}

Calls Rabbit() {
  auto squeak = [](Keys& k, double at, double from, double to, double amp) {
    Syllable(k, at, 0.08, from, to, 'i', 'i', amp, 0.1, 0.0);
  };
  // Noise at 1.0 and an unchanging pitch: the opposite of squeak, which glides and has little
  // noise.
  auto sniff = [](Keys& k, double at) { Syllable(k, at, 0.06, 400, 400, 'i', 'e', 0.6, 1.0, 0.0); };
  return {[squeak, sniff](int v) {
            Keys k;
            sniff(k, 0.0);
            sniff(k, 0.12);
            squeak(k, 0.35, 1800 + 100 * v, 2300, 0.8);
            squeak(k, 0.55 + 0.05 * v, 1900, 2450, 0.7);
            return Finish(Voice(k, Params(2.2, 9000, 8.0, 0.02, 801 + v)), 0.6);
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.42, 1500 + 80 * v, 2800, 'i', 'i', 1.0, 0.1, 0.0);
            return Finish(Voice(k, Params(2.2, 9000, 9.0, 0.03, 811 + v)), 0.6);
          },
          [squeak](int v) {
            Keys k;
            squeak(k, 0.05, 2600 - 100 * v, 1800, 1.0);
            Buffer b = Voice(k, Params(2.2, 9000, 8.0, 0.02, 821 + v));
            // A falling 120 to 60 sweep is laid under the start. The squeak begins at 0.05, so the
            // thud is heard just before it. A sweep is mixed in because the squeak's voice
            // settings do not suit so low a sound.
            MixInto(b, Sweep(0.12, 120.0, 60.0, 0, [](double t) { return Pluck(t, 0.001, 0.03); }), 0, 0.6);
            return Finish(std::move(b), 0.6);
          }};
}

Calls Seal() {
  // A bark lasts 0.17 seconds and the idle call starts one every 0.25, which leaves 0.08 seconds
  // of silence between them.
  auto bark = [](Keys& k, double at, double p, double amp) {
    Syllable(k, at, 0.17, 390 * p, 320 * p, 'a', 'o', amp, 0.15, 0.45);
  };
  return {[bark](int v) {
            Keys k;
            double p = 1.0 + 0.05 * v;
            bark(k, 0.0, p, 1.0);
            bark(k, 0.25, p * 1.02, 0.9);
            bark(k, 0.5, p * 0.98, 1.0);
            // Only the second variant has a fourth bark, so the two differ in rhythm as well as in
            // pitch.
            if (v == 1) bark(k, 0.75, p, 0.8);
            return Finish(Voice(k, Params(1.0, 4500, 5.0, 0.0, 901 + v, 0.02)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.3, 460 + 20 * v, 380, 'a', 'o', 1.0, 0.15, 0.5);
            return Finish(Voice(k, Params(1.0, 5000, 5.0, 0.0, 911 + v, 0.02)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.25, 330, 220 - 10 * v, 'o', 'u', 1.0, 0.2, 0.55);
            return Finish(Voice(k, Params(1.0, 4000, 5.0, 0.0, 921 + v, 0.02)));
          }};
}

Calls Sheep() {
  return {[](int v) {
            double p = 1.0 + 0.06 * v, L = 1.0 + 0.15 * v;
            Keys k{{0.0, 320 * p, 'u', 0.0, 0.08, 0.15},     {0.05, 330 * p, 'u', 0.8, 0.08, 0.15},
                   {0.14, 340 * p, 'e', 1.0, 0.08, 0.15},    {0.5 * L, 335 * p, 'a', 1.0, 0.1, 0.15},
                   {0.85 * L, 315 * p, 'a', 0.8, 0.1, 0.15}, {L, 290 * p, 'a', 0.0, 0.12, 0.15}};
            VoiceParams params = Params(1.1, 4500, 7.5, 0.05, 1001 + v);
            // Tremolo is not among the arguments of Params, so it is set afterwards, before Voice
            // reads the parameters. It weakens from 0.8 here to 0.7 for shoot and 0.6 for hit.
            params.tremolo = 0.8;
            return Finish(Voice(k, params));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.38, 420 + 20 * v, 400, 'e', 'a', 1.0, 0.1, 0.15);
            VoiceParams params = Params(1.1, 5000, 8.0, 0.05, 1011 + v);
            params.tremolo = 0.7;
            return Finish(Voice(k, params));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.4, 300 - 10 * v, 250, 'e', 'e', 1.0, 0.12, 0.2);
            VoiceParams params = Params(1.1, 4000, 7.0, 0.04, 1021 + v);
            params.tremolo = 0.6;
            return Finish(Voice(k, params));
          }};
}

Calls Hen() {
  auto cluck = [](Keys& k, double at, double p) { Syllable(k, at, 0.09, 430 * p, 380 * p, 'o', 'o', 0.8, 0.15, 0.3); };
  return {[cluck](int v) {
            Keys k;
            double p = 1.0 + 0.05 * v;
            cluck(k, 0.0, p);
            cluck(k, 0.22, p);
            if (v == 1) cluck(k, 0.38, p);
            // The extra cluck of variant 1 runs from 0.38 to 0.47, so the closing call has to move
            // back from 0.45 to 0.6.
            double at = v == 1 ? 0.6 : 0.45;
            Syllable(k, at, 0.08, 480 * p, 470 * p, 'u', 'a', 0.7, 0.15, 0.3);
            // The closing call rises from 560 to 800 and drops to 650. It begins silent at 0.1
            // after at, just behind the syllable that ends at 0.08.
            k.push_back({at + 0.1, 560 * p, 'a', 0.0, 0.2, 0.35});
            k.push_back({at + 0.13, 600 * p, 'a', 1.0, 0.2, 0.35});
            k.push_back({at + 0.3, 800 * p, 'a', 0.9, 0.2, 0.35});
            k.push_back({at + 0.45, 650 * p, 'o', 0.0, 0.2, 0.35});
            return Finish(Voice(k, Params(1.4, 5500, 6.0, 0.0, 1101 + v, 0.02)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.45, 700 + 40 * v, 1000, 'a', 'e', 1.0, 0.3, 0.4);
            return Finish(Voice(k, Params(1.4, 6500, 6.0, 0.02, 1111 + v, 0.03)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.4, 950 + 40 * v, 700, 'a', 'o', 1.0, 0.35, 0.45);
            // The bursts mixed in below are 0.04 seconds long and 0.075 apart, from 0.05 to 0.425,
            // so they run along the whole cry. Their seeds are 1125 to 1130 for variant 0 and 1135
            // to 1140 for variant 1; the step of 10 keeps the two sets apart.
            Buffer b = Voice(k, Params(1.4, 6500, 6.0, 0.02, 1121 + v, 0.03));
            // Wings flapping in alarm.
            for (int f = 0; f < 6; ++f)
              MixInto(b,
                      FilteredNoise(
                          0.04, 1125 + f + 10 * v, 1.2, [](double) { return 1200.0; },
                          [](double t) { return Pluck(t, 0.004, 0.012); }),
                      Samples(0.05 + f * 0.075), 0.5);
            return Finish(std::move(b));
          }};
}

Calls Chick() {
  // Uses no Voice: a sweep with a quieter one an octave above it, which fades sooner. The makers
  // pass an empty Buffer and rely on MixInto to lengthen it. A cheep lasts 0.085 seconds, so
  // starts need to be further apart than that to stay separate.
  auto cheep = [](Buffer& b, double at, double from, double to, double amp) {
    Buffer c = Sweep(0.085, from, to, 0, [](double t) { return Pluck(t, 0.008, 0.03); });
    Buffer h = Sweep(0.085, from * 2, to * 2, 0, [](double t) { return Pluck(t, 0.008, 0.02); });
    MixInto(c, h, 0, 0.15);
    MixInto(b, c, Samples(at), amp);
  };
  return {[cheep](int v) {
            Buffer b;
            double p = 1.0 + 0.04 * v;
            cheep(b, 0.0, 4200 * p, 3100 * p, 1.0);
            cheep(b, 0.18, 4300 * p, 3200 * p, 0.9);
            // The variant delays only this last cheep, from 0.36 to 0.4; p raises all three by 4%.
            cheep(b, 0.36 + 0.04 * v, 4100 * p, 3000 * p, 0.95);
            return Finish(std::move(b), 0.55);
          },
          [cheep](int v) {
            Buffer b;
            cheep(b, 0.0, 3000 + 100 * v, 4500, 1.0);
            cheep(b, 0.12, 3200, 4700, 1.0);
            return Finish(std::move(b), 0.55);
          },
          [cheep](int v) {
            Buffer b;
            cheep(b, 0.0, 4600 - 100 * v, 3800, 1.0);
            // Starts 0.005 seconds after the first cheep ends, the tightest spacing of the three
            // calls.
            cheep(b, 0.09, 4400, 3500, 0.8);
            return Finish(std::move(b), 0.55);
          }};
}

Calls Crow() {
  auto caw = [](Keys& k, double at, double len, double p) {
    Syllable(k, at, len, 540 * p, 430 * p, 'a', 'a', 1.0, 0.35, 0.7);
  };
  return {[caw](int v) {
            Keys k;
            double p = 1.0 - 0.04 * v;
            caw(k, 0.0, 0.28, p);
            caw(k, 0.42, 0.28, p * 0.98);
            // A third caw for variant 1 only, slightly longer and lower than the two before it.
            if (v == 1) caw(k, 0.84, 0.3, p * 0.95);
            return Finish(Voice(k, Params(1.2, 5000, 5.0, 0.0, 1301 + v, 0.03)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.35, 500 + 30 * v, 620, 'a', 'a', 1.0, 0.35, 0.7);
            return Finish(Voice(k, Params(1.2, 5500, 5.0, 0.0, 1311 + v, 0.03)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.3, 620, 400 - 20 * v, 'a', 'o', 1.0, 0.55, 0.8);
            return Finish(Voice(k, Params(1.2, 5500, 5.0, 0.0, 1321 + v, 0.03)));
          }};
}

Calls HornBill() {
  auto honk = [](Keys& k, double at, double p, double amp) {
    Syllable(k, at, 0.14, 310 * p, 290 * p, 'o', 'u', amp, 0.1, 0.25);
  };
  return {[honk](int v) {
            Keys k;
            double p = 1.0 + 0.05 * v;
            // The gap shrinks by a fifth each time but not below 0.17, which keeps honks of 0.14
            // seconds from overlapping. The starts are 0, 0.3, 0.54, 0.732 and 0.902; the last gap
            // would have been 0.1536 without the limit.
            double at = 0.0, gap = 0.3;
            for (int n = 0; n < 5; ++n) {
              // Loudness falls from 1.0 to 0.68 over the five honks.
              honk(k, at, p, 1.0 - 0.08 * n);
              at += gap;
              gap = std::max(0.17, gap * 0.8);
            }
            return Finish(Voice(k, Params(0.95, 3000, 4.0, 0.0, 1401 + v)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.4, 300 + 20 * v, 420, 'o', 'a', 1.0, 0.1, 0.3);
            return Finish(Voice(k, Params(0.95, 3500, 4.0, 0.0, 1411 + v)));
          },
          [](int v) {
            Keys k;
            Syllable(k, 0.0, 0.35, 230, 160 - 10 * v, 'a', 'o', 1.0, 0.2, 0.6);
            return Finish(Voice(k, Params(0.95, 3000, 4.0, 0.0, 1421 + v)));
          }};
}

Calls Parrot() {
  auto squawk = [](Keys& k, double at, double len, double from, double to) {
    Syllable(k, at, len, from, to, 'a', 'e', 1.0, 0.3, 0.6);
  };
  return {[squawk](int v) {
            // A wolf whistle, then (sometimes) a squawk.
            Buffer b;
            // The last two numbers of each envelope add up to the length of its sweep, 0.04 + 0.21
            // = 0.25 here and 0.08 + 0.32 = 0.4 below. Change them together, or the tone may be
            // cut off before it has faded.
            MixInto(b, Sweep(0.25, 1200, 2400, 0, [](double t) { return Adsr(t, 0.02, 0.05, 0.9, 0.04, 0.21); }), 0,
                    0.8);
            MixInto(b, Sweep(0.4, 2100, 1000, 0, [](double t) { return Adsr(t, 0.02, 0.05, 0.9, 0.08, 0.32); }),
                    Samples(0.33), 0.8);
            if (v == 1) {
              Keys k;
              squawk(k, 0.0, 0.3, 650, 820);
              // The squawk is a voice of its own, with keys counted from 0, and is placed by the
              // offset. At 0.85 it follows the second sweep, which ends at 0.73. The seed needs no
              // variant, since only variant 1 comes here.
              MixInto(b, Voice(k, Params(1.3, 6000, 6.0, 0.0, 1501)), Samples(0.85), 0.9);
            }
            return Finish(std::move(b), 0.6);
          },
          [squawk](int v) {
            Keys k;
            squawk(k, 0.0, 0.35, 600 + 40 * v, 820);
            return Finish(Voice(k, Params(1.3, 6500, 6.0, 0.0, 1511 + v, 0.03)));
          },
          [squawk](int v) {
            Keys k;
            squawk(k, 0.0, 0.26, 850, 600 - 30 * v);
            return Finish(Voice(k, Params(1.3, 6500, 6.0, 0.0, 1521 + v, 0.03)));
          }};
}

// Built on the first call and then shared. The keys are matched exactly, including the capital B
// in HornBill, and must cover every name that SkinAnimalNames and BirdNames return.
const std::map<std::string, Calls (*)()>& Table() {
  static const std::map<std::string, Calls (*)()> table = {
      {"Cow", Cow},         {"Cat", Cat},       {"Donkey", Donkey},     {"Elephant", Elephant}, {"Hog", Hog},
      {"Ostrich", Ostrich}, {"Rabbit", Rabbit}, {"Seal", Seal},         {"Sheep", Sheep},       {"Hen", Hen},
      {"Chick", Chick},     {"Crow", Crow},     {"HornBill", HornBill}, {"Parrot", Parrot},
  };
  return table;
}

}  // namespace

std::vector<std::string> SkinAnimalNames() {
  return {"Cow", "Cat", "Donkey", "Elephant", "Hog", "Ostrich", "Rabbit", "Seal", "Sheep"};
}

std::vector<std::string> BirdNames() {
  return {"Hen", "Chick", "Crow", "HornBill", "Parrot"};
}

// An unknown kind is not an error: the set comes back with its group and kind filled in and its
// three lists empty. group is only passed through and has no effect on the sound.
AnimalCallSet MakeAnimalCalls(const std::string& group, const std::string& kind) {
  AnimalCallSet set{group, kind, {}, {}, {}};
  auto it = Table().find(kind);
  if (it == Table().end()) return set;
  Calls calls = it->second();
  // Position v in each list holds variant v. The makers are tuned for 0 and 1, and several test
  // for v == 1, so a higher count would need their formulas, timings and seeds checked first.
  for (int v = 0; v < 2; ++v) {
    set.idle.push_back(calls.idle(v));
    set.shoot.push_back(calls.shoot(v));
    set.hit.push_back(calls.hit(v));
  }
  return set;
}

}  // namespace kestrabo::soundgen
