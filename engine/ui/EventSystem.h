#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Runtime;
class Canvas;
class SceneObject;

// Turns pointer input into interface events. The platform (mouse as one
// finger, touches) and injected events (the tutorial, the autoplay bot,
// tests) go through the same calls: PointerDown / PointerMove / PointerUp
// queue an event, and the queue is handled at the start of the next frame,
// in the input phase (BeginFrame), or at once with ProcessEvents.
//
// Hit testing takes the topmost raycast target under the point over every
// canvas (higher sortingOrder first, then later in drawing order), skipping
// targets under an interface group that does not block raycasts. Each event
// goes to the hit object or its nearest ancestor with a component that
// handles it, and to every such component of that object:
//   - down: OnPointerDown on the press target (the nearest handler of down,
//     or else of click);
//   - a drag starts when the pointer has moved dragThresholdPixels() from
//     the press on a drag target (nearest handler of begin drag / drag /
//     end drag): OnBeginDrag, then OnDrag for this and every later move;
//     a press target that is not also the drag target is released
//     (OnPointerUp) and can no longer be clicked;
//   - up: OnPointerUp on the press target; OnPointerClick when the pointer
//     is released over the same click target it was pressed on; OnEndDrag.
// Drag deltas add up to the whole movement since the press: the first
// OnDrag carries the movement that crossed the threshold.
class EventSystem : public RuntimeSystem {
 public:
  enum class Event { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

  explicit EventSystem(Runtime& runtime);
  ~EventSystem() override;

  // Makes an event system, attaches it to the runtime (service slot and
  // frame system) and takes in the canvases that already exist.
  static std::shared_ptr<EventSystem> Install(Runtime& runtime);

  // Screen in pixels and its density; the platform sets them on start and
  // on every resize, and they reach every canvas.
  void SetScreenSize(int width, int height);
  Vector2Int screenSize() const { return screenSize_; }
  void SetDpi(float dpi);
  float dpi() const { return dpi_; }

  // A drag starts after this many pixels of movement on a 96-dpi screen;
  // denser screens need proportionally more pixels for the same distance.
  float pixelDragThreshold = 10.0f;
  float dragThresholdPixels() const;
  // Two presses of the same target within this many real seconds count as a double tap.
  float doubleClickTime = 0.3f;

  // Input, queued for the next frame (or ProcessEvents).
  void PointerDown(int pointerId, const Vector2& position);
  void PointerMove(int pointerId, const Vector2& position);
  void PointerUp(int pointerId, const Vector2& position);
  // The platform lost the pointer (focus lost, touch cancelled): the press
  // and any drag end without a click.
  void PointerCancel(int pointerId);
  // A whole tap (down and up at one place) in one frame.
  void Tap(int pointerId, const Vector2& position);

  // Handles the queued events now, in order.
  void ProcessEvents();
  int pendingEventCount() const { return static_cast<int>(queue_.size()); }

  // Hit tests against the interface as it stands now (every canvas is laid
  // out first): the topmost target, or every target under the point from
  // the top down.
  RaycastResult Raycast(const Vector2& screenPosition);
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition);

  // State of a pointer seen before, or nullptr.
  const PointerEventData* pointer(int pointerId) const;
  bool IsPointerDown(int pointerId) const;
  // True when the pointer is over a raycast target of the interface.
  bool IsPointerOverGameObject(int pointerId) const;

  // Canvases, registered by themselves when enabled.
  void Register(Canvas& canvas);
  // Live enabled root canvases, lowest sortingOrder first (drawing order).
  std::vector<Canvas*> canvases() const;
  // Runs the layout pass of every canvas.
  void UpdateCanvases();

  // Event delivery without hit testing, for code that drives a control
  // directly: Execute calls every live handler of the event on the object;
  // ExecuteHierarchy does so on the nearest object at or above `start` that
  // has one and returns it; GetEventHandler only finds that object.
  static bool Execute(SceneObject& target, Event event, const PointerEventData& data);
  static SceneObject* ExecuteHierarchy(SceneObject* start, Event event, const PointerEventData& data);
  static SceneObject* GetEventHandler(SceneObject* start, uint32_t handlerMask);
  static uint32_t HandlerBit(Event event);

  void BeginFrame(Runtime& runtime) override;

 private:
  struct Queued {
    enum class Kind { Down, Move, Up, Cancel } kind;
    int pointerId;
    Vector2 position;
  };
  struct PointerState {
    PointerEventData data;
    Ref<SceneObject> press;
    Ref<SceneObject> drag;
    Ref<SceneObject> rawPress;
    Ref<SceneObject> lastPress;  // for double taps
    bool down = false;
  };

  PointerState& State(int pointerId);
  void Enqueue(Queued::Kind kind, int pointerId, const Vector2& position);
  void HandleDown(PointerState& s, const Vector2& position);
  void HandleMove(PointerState& s, const Vector2& position);
  void HandleUp(PointerState& s, const Vector2& position);
  void HandleCancel(PointerState& s);
  void Deliver(PointerState& s, const Ref<SceneObject>& target, Event event);
  void SyncTargets(PointerState& s);
  // Against the last layout pass; `all` collects every hit, else the first ends the search.
  RaycastResult RaycastLaid(const Vector2& screenPosition, std::vector<RaycastResult>* all) const;

  Runtime& runtime_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Queued> queue_;
  std::vector<std::unique_ptr<PointerState>> pointers_;
  Vector2Int screenSize_{1080, 1920};
  float dpi_ = 96.0f;
  bool processing_ = false;
};

}  // namespace engine
