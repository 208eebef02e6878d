#pragma once
#include "engine/core/Component.h"

namespace kestrabo {

class UINewSkinButton;
class UISaveNotice;

// A tap on a skin still locked answers with how it is won; the skin's own
// button takes no taps until the skin is owned.
class LockedSkinTap : public engine::Component {
 public:
  UINewSkinButton* skin = nullptr;
  UISaveNotice* notice = nullptr;

  void OnPointerClick(const engine::PointerEventData& eventData) override;

  static constexpr const char* kWords = "Locked: \"New Skin\" in the shop wins you a new animal";
};

}  // namespace kestrabo
