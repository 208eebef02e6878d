#pragma once

namespace kestrabo {

// Music and animal-call volumes; effects play at the sound manager's fixed level.
struct AudioConfig {
  float MaxMusicVolume = 0.1f;  // a track that has faded in, 0..1
  float FadeInOutTime = 1.0f;   // every music fade, seconds, > 0
  float MaxVolume = 0.2f;       // an animal's own calls (skins and birds), 0..1

  friend bool operator==(const AudioConfig&, const AudioConfig&) = default;
};

}  // namespace kestrabo
