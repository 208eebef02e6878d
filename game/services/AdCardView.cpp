/*
 * Each frame this mirrors the advertising client's state into the interface, so the client never
 * calls the view. With no card to show, the pause is released and the card hidden; otherwise the
 * pause is taken and the card filled in from the client's figures.
 */
#include "game/services/AdCardView.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Euler.h"
#include "engine/services/AdvertisingClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrabo {

void AdCardView::LateUpdate() {
  if (!client) return;
  if (banner && banner->gameObject().activeSelf() != client->bannerShown())
    banner->gameObject().SetActive(client->bannerShown());
  const auto& shown = client->card();
  if (!shown) {
    cardPause_.Release();
    if (card && card->gameObject().activeSelf()) card->gameObject().SetActive(false);
    return;
  }
  // The pause hold also marks a card's first frame, so the tip and picture change once a card, not
  // every frame.
  if (!cardPause_.held()) {
    cardPause_.Hold(runtime().time());
    // A new tip with each card.
    const auto turn = static_cast<size_t>(cardsSeen_);
    // The count wraps round: with three tips, the fourth card shows the first again.
    if (tipText && !tips.empty()) tipText->text = tips[turn % tips.size()];
    if (animalImage && !animals.empty()) animalImage->sprite = animals[turn % animals.size()];
    ++cardsSeen_;
  }
  if (card && !card->gameObject().activeSelf()) {
    card->gameObject().SetActive(true);
    card->SetAsLastSibling();
  }
  if (animal) {
    // The angle comes from the card's own time: 3 s gives 120 degrees, a full turn takes 9 s.
    const float turn = static_cast<float>(shown->shownSeconds) * 40.0f;
    animal->SetLocalRotation(engine::QuaternionFromEuler({0.0f, turn, 0.0f}));
  }
  if (progressFill) progressFill->sizeDelta.x = progressWidth * shown->progress();
  // Rounded up, so 4.2 s left reads 5; the texts below stop at 0.
  const int left = static_cast<int>(std::ceil(shown->lengthSeconds - shown->shownSeconds));
  if (countdownText)
    countdownText->text =
        shown->rewarded ? fmt::format("Reward in {} s", left > 0 ? left : 0) : fmt::format("{} s", left > 0 ? left : 0);
  if (skipButton) {
    const bool canSkip = shown->canSkip();
    skipButton->gameObject().SetActive(canSkip);
    if (skipCaption) skipCaption->text = shown->rewarded ? "Skip (no reward)" : "Skip";
  }
}

}  // namespace kestrabo
