/*
 * Builds a separate canvas with a caption and a centred row of name chips along the bottom of the
 * screen. It first picks a window of names that contains the one on show, then adds one extra chip
 * counting the names left out. The row is a fixed picture of its arguments, so a changed list or
 * selection needs a new build.
 */
#include "game/scene/MyAnimalsRow.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrabo {

using namespace engine;

namespace {

constexpr float kChipWidth = 230.0f, kChipHeight = 74.0f, kGap = 16.0f;
constexpr float kRowY = 470.0f;  // above the progress bar and the buttons

// One anchor serves as both minimum and maximum, so the size is fixed and the position is that of
// the rect's centre.
RectTransform& Rect(Scene& scene, const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  SceneObject& o = scene.CreateObject(name, parent);
  auto& r = o.AddComponent<RectTransform>();
  r.anchorMin = anchor;
  r.anchorMax = anchor;
  r.pivot = {0.5f, 0.5f};
  r.anchoredPosition = position;
  r.sizeDelta = size;
  return r;
}

void Label(RectTransform& r, const std::string& text, float size, Color color) {
  auto& t = r.gameObject().AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.alignment = TextAnchor::MiddleCenter;
  t.color = color;
  t.raycastTarget = false;
}

// Long file names are cut to what a chip holds.
std::string Short(const std::string& name) {
  constexpr size_t kMax = 11;
  return name.size() <= kMax ? name : name.substr(0, kMax - 1) + "…";
}

}  // namespace

void MyAnimalsRow::Build(Scene& scene, const std::vector<std::string>& names, int shown) {
  SceneObject& canvasObj = scene.CreateObject("MyAnimals");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();
  Transform* root = &canvasObj.transform();

  RectTransform& caption = Rect(scene, "Caption", root, {0.5f, 0.0f}, {0, kRowY + 70.0f}, {600, 60});
  Label(caption, "my animals", 44, Color{1.0f, 1.0f, 1.0f, 0.95f});

  // Keep the one on show in the row when there are more than fit.
  const int count = static_cast<int>(names.size());
  // The window slides just far enough to make the shown name its last chip. With 7 names and shown
  // = 5, first is 2 and names 2 to 5 appear. A shown of -1 clamps to 0, and the inner max keeps
  // the upper bound from going below 0 for short lists.
  const int first = std::clamp(shown - kMaxShown + 1, 0, std::max(0, count - kMaxShown));
  const int visible = std::min(kMaxShown, count - first);
  // Counts names left out on both sides: in that example 0, 1 and 6 give "+3 more". The five chips
  // are then 1214 wide, with centres from -492 to 492 in steps of 246. An empty list yields no
  // chips, just the caption.
  const int hidden = count - visible;
  const int chips = visible + (hidden > 0 ? 1 : 0);
  const float width = chips * kChipWidth + (chips - 1) * kGap;
  for (int i = 0; i < chips; ++i) {
    const float x = -width * 0.5f + kChipWidth * 0.5f + float(i) * (kChipWidth + kGap);
    RectTransform& chip = Rect(scene, "Chip", root, {0.5f, 0.0f}, {x, kRowY}, {kChipWidth, kChipHeight});
    // True only for the counting chip, which has no name of its own. Its index can lie past the
    // end of the list, so the label must test this before reading names.
    const bool more = i == visible;
    const bool current = !more && first + i == shown;
    auto& box = chip.gameObject().AddComponent<Image>();
    box.color = current ? Color{1.0f, 0.8f, 0.2f, 1.0f} : Color{0.13f, 0.12f, 0.24f, 0.6f};
    box.cornerRadius = kChipHeight * 0.5f;
    box.raycastTarget = false;
    RectTransform& text = Rect(scene, "Name", &chip.transform(), {0.5f, 0.5f}, {0, 0}, {kChipWidth - 20, kChipHeight});
    Label(text, more ? fmt::format("+{} more", hidden) : Short(names[size_t(first + i)]), 38,
          current ? Color{0.2f, 0.12f, 0.05f, 1.0f} : Color{1, 1, 1, 1});
  }
}

}  // namespace kestrabo
