/*
 * Creates the viewer's overlay in one call, as a tree of rects under a single canvas. A small
 * local helper makes the rects, images and labels, and Build places them by anchors, pivots and
 * offsets. Three components keep pointers to what they work on: the turntable to the model's
 * transform, the frame counter to its label, the slider to its fill. Coins, stars, timer and
 * percentage are fixed sample values.
 */
#include "game/scene/ModelViewerOverlay.h"

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/panels/UiBuild.h"
#include "game/scene/ViewerFrameCounter.h"
#include "game/scene/ViewerTurntable.h"

namespace kestrabo {

using namespace engine;

namespace {

constexpr Color kPanel{0.13f, 0.12f, 0.24f, 0.55f};
constexpr Color kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

struct Builder {
  Scene& scene;

  RectTransform& Rect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                      Vector2 position, Vector2 size) {
    return detail::UiRect(scene, name, parent, anchorMin, anchorMax, pivot, position, size);
  }
  // Returns the image so that the caller can still change its sprite, raycasting or fill mode.
  Image& Box(RectTransform& r, Color color, float radius = 0.0f, std::string sprite = {}) {
    return detail::UiImage(r, color, radius, std::move(sprite));
  }
  Text& Label(RectTransform& r, std::string text, float size, TextAnchor align = TextAnchor::MiddleCenter,
              Color color = kWhite) {
    auto& t = r.gameObject().AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    // Text takes no pointer hits, so a swipe that begins on a label is not stopped by it.
    t.raycastTarget = false;
    return t;
  }
  // A round button with an icon on a coloured disc.
  void IconButton(Transform* parent, const char* icon, Color color, Vector2 position) {
    RectTransform& b = Rect("Button", parent, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f}, position, {150, 150});
    Box(b, Color{0.1f, 0.08f, 0.2f, 0.25f}, 75.0f).sprite = "circle";
    // With anchors at both corners the size is added to the parent's: 150 - 12 gives a face 138
    // wide. Raised by 6, its top meets the top of the dark disc (6 + 69 = 75), and 12 units of the
    // disc show below it as a shadow.
    RectTransform& face = Rect("Face", &b.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 6}, {-12, -12});
    Box(face, color, 70.0f).sprite = "circle";
    RectTransform& glyph = Rect("Icon", &face.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {84, 84});
    Box(glyph, kWhite, 0.0f, std::string("icon:") + icon);
  }
};

}  // namespace

// The address of `turned` is kept by the turntable, so the transform has to live as long as the
// swipe area does.
void ModelViewerOverlay::Build(Scene& scene, const Info& info, Transform& turned, float startYaw) {
  Builder b{scene};
  SceneObject& canvasObj = scene.CreateObject("Canvas");
  canvasObj.AddComponent<RectTransform>();
  canvasObj.AddComponent<Canvas>();
  Transform* root = &canvasObj.transform();

  // The swipe area: the whole screen, invisible, under everything else.
  RectTransform& swipe = b.Rect("SwipeArea", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Alpha 0 keeps the image unseen, but it must still be a raycast target or no swipe would reach
  // the turntable.
  b.Box(swipe, Color{1, 1, 1, 0}).raycastTarget = true;
  auto& turntable = swipe.gameObject().AddComponent<ViewerTurntable>();
  turntable.target = &turned;
  turntable.yaw = startYaw;

  // Top bar: coins on the left, stars in the middle, settings on the right.
  RectTransform& bar = b.Rect("TopBar", root, {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, -30}, {-60, 150});
  // The bar is 60 narrower than the screen, 30 on each side; a radius of 75 on a height of 150
  // gives half-round ends.
  b.Box(bar, kPanel, 75.0f);
  RectTransform& coin = b.Rect("CoinIcon", &bar.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {96, 96});
  b.Box(coin, kGold, 0.0f, "icon:coin");
  RectTransform& coins = b.Rect("Coins", &bar.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {150, 0}, {300, 100});
  b.Label(coins, "1,250", 64, TextAnchor::MiddleLeft);
  // The centres fall at -100, 0 and 100 from the middle of the bar; the first two stars are gold,
  // the third a faint outline.
  for (int i = 0; i < 3; ++i) {
    RectTransform& star = b.Rect("Star", &bar.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                 {float(i - 1) * 100.0f, 0}, {96, 96});
    b.Box(star, i < 2 ? kGold : Color{1, 1, 1, 0.45f}, 0.0f, i < 2 ? "icon:star" : "icon:star-outline");
  }
  RectTransform& cog = b.Rect("Settings", &bar.transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {96, 96});
  b.Box(cog, kWhite, 0.0f, "icon:cog");

  // The model's name and size, and the frame counter.
  RectTransform& title = b.Rect("Title", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -200}, {-80, 110});
  b.Label(title, info.modelName.empty() ? "Model viewer" : info.modelName, 84);
  RectTransform& sub = b.Rect("Size", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -305}, {-80, 70});
  b.Label(sub, fmt::format("{} voxels", info.voxelCount), 48, TextAnchor::MiddleCenter, Color{1, 1, 1, 0.9f});
  RectTransform& fps = b.Rect("FrameCounter", root, {0, 1}, {0, 1}, {0, 1}, {50, -390}, {600, 60});
  auto& fpsText = b.Label(fps, "frame 0", 40, TextAnchor::MiddleLeft, Color{1, 1, 1, 0.85f});
  fps.gameObject().AddComponent<ViewerFrameCounter>().label = &fpsText;

  // A timer ring (radial fill) at the top right.
  RectTransform& ring = b.Rect("Timer", root, {1, 1}, {1, 1}, {1, 1}, {-50, -360}, {170, 170});
  // The ring is three discs stacked in creation order: 170 wide for the backing, 154 for the
  // coloured fill and 120 for the hole, which leaves a band (154 - 120) / 2 = 17 wide.
  b.Box(ring, Color{0.1f, 0.08f, 0.2f, 0.35f}, 0.0f, "circle");
  RectTransform& fill = b.Rect("Fill", &ring.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16});
  Image& fillImage = b.Box(fill, Color{1.0f, 0.42f, 0.42f, 1.0f}, 0.0f, "circle");
  fillImage.type = Image::Type::Filled;
  fillImage.fillMethod = Image::FillMethod::Radial360;
  fillImage.fillOrigin = 2;
  fillImage.fillAmount = 0.7f;
  RectTransform& hole = b.Rect("Hole", &ring.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-50, -50});
  b.Box(hole, Color{0.98f, 0.96f, 1.0f, 1.0f}, 0.0f, "circle");
  RectTransform& time = b.Rect("Seconds", &ring.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& timeText = b.Label(time, "42", 56, TextAnchor::MiddleCenter, Color{0.95f, 0.35f, 0.4f, 1.0f});
  timeText.outline = false;

  // A progress bar with a horizontal fill.
  RectTransform& track = b.Rect("Progress", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 330}, {760, 56});
  b.Box(track, Color{0.1f, 0.08f, 0.2f, 0.4f}, 28.0f);
  // The fill is inset by 6 on each side: 760 x 56 becomes 748 x 44, and its radius of 22 is half
  // that height.
  RectTransform& fillBar = b.Rect("Fill", &track.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
  Image& barImage = b.Box(fillBar, Color{0.45f, 0.86f, 0.4f, 1.0f}, 22.0f);
  barImage.type = Image::Type::Filled;
  barImage.fillMethod = Image::FillMethod::Horizontal;
  auto& slider = track.gameObject().AddComponent<Slider>();
  slider.fillRect = &fillBar;
  // The percentage below is a text of its own, not read from the slider; change both together.
  slider.value = 0.62f;
  RectTransform& pct = b.Rect("Percent", &track.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 52}, {0, 0});
  b.Label(pct, "62%", 44);

  // Round icon buttons along the bottom.
  const char* icons[] = {"cart", "trophy", "gift", "volume-high", "lock", "paw"};
  // Paired with the icons by index. The loop's count of 6 is written out, so a new button needs an
  // icon, a colour and a higher count.
  const Color colors[] = {{0.98f, 0.55f, 0.25f, 1}, {0.98f, 0.78f, 0.2f, 1}, {0.92f, 0.38f, 0.55f, 1},
                          {0.3f, 0.7f, 0.95f, 1},   {0.55f, 0.5f, 0.75f, 1}, {0.4f, 0.78f, 0.45f, 1}};
  // Centres run from -412.5 to 5 * 165 - 412.5 = 412.5, so the row is centred, with gaps of 15
  // between buttons 150 wide.
  for (int i = 0; i < 6; ++i) b.IconButton(root, icons[i], colors[i], {float(i) * 165.0f - 412.5f, 170.0f});

  RectTransform& hint = b.Rect("Hint", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-80, 70});
  b.Label(hint, "swipe to turn the model", 42, TextAnchor::MiddleCenter, Color{1, 1, 1, 0.9f});
}

}  // namespace kestrabo
