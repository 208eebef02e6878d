#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class RectTransform;
class EventSystem;
namespace detail {
struct LayoutPass;
}

// The root of an interface tree, drawn over the whole screen. Canvas units
// are scaled from a 1080 x 1920 portrait reference so that the interface
// keeps its proportions on every screen.
//
// The default match mode, Expand, scales by the smaller of the two ratios:
// the reference rectangle always fits the screen whole, and a taller phone
// (1080 x 2340) or a wider tablet (1536 x 2048) gets extra canvas units on
// the long side that edge-anchored panels spread into. A 540 x 960 desktop
// window is exactly half the reference.
//
// The canvas object's transform is driven: it sits at the screen centre
// with the scale factor as its scale, so world positions of interface
// objects are screen pixels. Put canvases at the root of the scene; a
// canvas below another canvas is laid out as a plain element of the outer
// one.
//
// Layout is resolved by UpdateLayout: once per frame after LateUpdate, by
// the event system before it hit-tests, and by the renderer before it
// draws. It is a full pass over the tree that writes only what changed and
// allocates nothing once warm (a 400-element HUD takes about 25 us).
class Canvas : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.0f;   // MatchWidthOrHeight: 0 = width, 1 = height, blended in log space
  float constantScaleFactor = 1.0f;  // ConstantPixelSize
  int sortingOrder = 0;              // higher canvases are drawn over lower ones and take the pointer first

  // One element to draw, in drawing order (later items are on top).
  struct DrawItem {
    enum class Kind { Image, Text, Other };
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    Kind kind = Kind::Other;
    // Screen pixels: bottom-left, top-left, top-right, bottom-right (z = depth).
    std::array<Vector3, 4> corners{};
    // Graphic colour with the button tint applied and alpha multiplied by
    // every interface group above.
    Color color = Color::White();
    // Screen pixels per canvas unit along the element's x and y axes
    // (font sizes and corner radii are in canvas units).
    Vector2 pixelScale{1.0f};
    bool raycastTarget = false;  // takes the pointer: raycastTarget and every group above blocks raycasts
  };

  // Screen size in pixels. The event system pushes the platform's size to
  // every canvas it knows; tests may set it directly.
  void SetScreenSize(int width, int height);
  void SetScreenSize(const Vector2Int& size) { SetScreenSize(size.x, size.y); }
  Vector2Int screenSize() const { return screenSize_; }
  // The canvas on the screen in pixels.
  Rect pixelRect() const { return {0.0f, 0.0f, float(screenSize_.x), float(screenSize_.y)}; }
  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The canvas rectangle in canvas units (screen size / scale factor).
  Vector2 size() const;

  // Resolves the whole tree: sliders, content fitters, layout groups,
  // rectangles, transforms, interface-group state and the draw list.
  void UpdateLayout();
  // The draw list of the last pass. It points at the elements, so read it
  // only right after a pass: objects destroyed at the end of a frame leave
  // it stale (the renderer calls UpdateLayout before it draws).
  const std::vector<DrawItem>& drawList() const { return drawList_; }

  // Puts the canvas object at the screen centre with the scale factor as
  // its scale (done on every pass, on enabling and on a screen change).
  void PlaceTransform();

  // True when no canvas lies above this one.
  bool isRootCanvas() const;
  // The nearest canvas at or above the object, and the root one.
  static Canvas* FindCanvas(const SceneObject& obj);
  static Canvas* FindRootCanvas(const SceneObject& obj);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  friend struct detail::LayoutPass;
  Vector2Int screenSize_{1080, 1920};
  std::vector<DrawItem> drawList_;
  std::vector<Ref<RectTransform>> resized_;
  bool inPass_ = false;
};

}  // namespace engine
