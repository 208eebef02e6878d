#pragma once

namespace kestrabo {

// Shared between a clip animation object and the routines it builds, so a
// reset of the object is seen by the next run.
struct AnimClipPlaybackProgress {
  float ClipLength = 0.0f;  // seconds, set when the clip animation object is made
  // The clip time last sampled. Despite the name it holds seconds
  // (ClipLength x the folded normalised time).
  float animTimeNormalized = 0.0f;
};

}  // namespace kestrabo
