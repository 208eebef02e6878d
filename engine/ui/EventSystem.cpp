/*
 * Queues pointer input and, at the start of a frame, turns it into press, release, click and drag
 * calls on components. The public pointer calls only enqueue; ProcessEvents then lays the canvases
 * out before each event, hit-tests their draw lists and updates that pointer's state. Press and
 * drag targets are held as Refs between events, because handlers may destroy objects, and
 * SyncTargets copies them into the event data as plain pointers. RaycastLaid reads the draw lists
 * as they stand, so a layout pass has to come first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/QuadMath.h"

namespace engine {

namespace {
// Handling any one of the three drag events is enough to become the drag target.
constexpr uint32_t kDragMask = kHandlesBeginDrag | kHandlesDrag | kHandlesEndDrag;
}

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {}
EventSystem::~EventSystem() = default;

std::shared_ptr<EventSystem> EventSystem::Install(Runtime& runtime) {
  auto es = std::make_shared<EventSystem>(runtime);
  runtime.SetEventSystem(es);
  runtime.AddSystem(es);
  // Canvases made before the event system existed register now; later ones
  // register themselves when enabled.
  for (const auto& obj : runtime.scene().objects())
    if (auto* c = obj->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) es->Register(*c);
  return es;
}

void EventSystem::SetScreenSize(int width, int height) {
  screenSize_ = {std::max(width, 0), std::max(height, 0)};
  for (const auto& c : canvases_)
    if (c) c->SetScreenSize(screenSize_);
}

void EventSystem::SetDpi(float dpi) {
  // Zero, negative and NaN values fall back to 96, the density at which the threshold is
  // pixelDragThreshold itself.
  dpi_ = dpi > 0.0f ? dpi : 96.0f;
}

float EventSystem::dragThresholdPixels() const {
  // A pixelDragThreshold of 10 becomes 20 pixels at 192 dpi, so the pointer travels about the same
  // physical distance on a dense screen.
  return pixelDragThreshold * dpi_ / 96.0f;
}

void EventSystem::Register(Canvas& canvas) {
  // Canvases that are gone are dropped before a new one is added, so they do not pile up over
  // scene changes.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (const auto& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
  canvas.SetScreenSize(screenSize_);
}

std::vector<Canvas*> EventSystem::canvases() const {
  std::vector<Canvas*> out;
  for (const auto& c : canvases_)
    if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
  // Lowest order first, as drawn. The sort is stable, so canvases of equal order stay in order of
  // registration, and the hit test, which walks backwards, tries the later one first.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void EventSystem::UpdateCanvases() {
  for (Canvas* c : canvases()) c->UpdateLayout();
}

// ---- hit testing ----

RaycastResult EventSystem::RaycastLaid(const Vector2& p, std::vector<RaycastResult>* all) const {
  const std::vector<Canvas*> order = canvases();
  int depth = 0;
  // Depth is an item's place in the drawing order over all these canvases: with lists of 3 and 2
  // items the count starts at 5 and the topmost item gets 4.
  for (Canvas* c : order) depth += static_cast<int>(c->drawList().size());
  RaycastResult first;
  for (auto ci = order.rbegin(); ci != order.rend(); ++ci) {
    const auto& items = (*ci)->drawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      // Counted before the test, so skipped items use up their number too.
      --depth;
      if (!it->raycastTarget || !detail::QuadContains(it->corners, p)) continue;
      RaycastResult r;
      r.gameObject = &it->graphic->gameObject();
      r.graphic = it->graphic;
      r.canvas = *ci;
      r.screenPosition = p;
      r.worldPosition = {p.x, p.y, detail::QuadDepthAt(it->corners, p)};
      r.depth = depth;
      if (!all) return r;
      if (!first.isValid()) first = r;
      all->push_back(r);
    }
  }
  return first;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPosition) {
  UpdateCanvases();
  return RaycastLaid(screenPosition, nullptr);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) {
  UpdateCanvases();
  std::vector<RaycastResult> out;
  RaycastLaid(screenPosition, &out);
  return out;
}

// ---- delivery ----

uint32_t EventSystem::HandlerBit(Event event) {
  switch (event) {
    case Event::PointerDown:
      return kHandlesPointerDown;
    case Event::PointerUp:
      return kHandlesPointerUp;
    case Event::PointerClick:
      return kHandlesPointerClick;
    case Event::BeginDrag:
      return kHandlesBeginDrag;
    case Event::Drag:
      return kHandlesDrag;
    case Event::EndDrag:
      return kHandlesEndDrag;
  }
  return 0;
}

bool EventSystem::Execute(SceneObject& target, Event event, const PointerEventData& data) {
  const uint32_t bit = HandlerBit(event);
  bool handled = false;
  // Index loop: a handler may add components to its object.
  for (size_t i = 0; i < target.components().size(); ++i) {
    Component& c = *target.components()[i];
    // Checked as each component's turn comes, since an earlier handler may have disabled this one
    // or the whole object.
    if (!(c.handlers() & bit) || !c.isActiveAndEnabled()) continue;
    handled = true;
    switch (event) {
      case Event::PointerDown:
        c.OnPointerDown(data);
        break;
      case Event::PointerUp:
        c.OnPointerUp(data);
        break;
      case Event::PointerClick:
        c.OnPointerClick(data);
        break;
      case Event::BeginDrag:
        c.OnBeginDrag(data);
        break;
      case Event::Drag:
        c.OnDrag(data);
        break;
      case Event::EndDrag:
        c.OnEndDrag(data);
        break;
    }
  }
  return handled;
}

// Climbs from the object itself to the nearest one with an active component that handles some
// event in the mask, so a press on a label reaches the button around it. A null start gives null.
SceneObject* EventSystem::GetEventHandler(SceneObject* start, uint32_t handlerMask) {
  for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
    SceneObject& obj = t->gameObject();
    for (const auto& c : obj.components())
      if ((c->handlers() & handlerMask) && c->isActiveAndEnabled()) return &obj;
  }
  return nullptr;
}

// Only the nearest handling object gets the event; it is not passed further up. The result is the
// object chosen before its handlers ran.
SceneObject* EventSystem::ExecuteHierarchy(SceneObject* start, Event event, const PointerEventData& data) {
  SceneObject* target = GetEventHandler(start, HandlerBit(event));
  if (target) Execute(*target, event, data);
  return target;
}

void EventSystem::SyncTargets(PointerState& s) {
  s.data.pointerPress = s.press.get();
  s.data.pointerDrag = s.drag.get();
  s.data.rawPointerPress = s.rawPress.get();
}

void EventSystem::Deliver(PointerState& s, const Ref<SceneObject>& target, Event event) {
  SceneObject* obj = target.get();
  if (!obj) return;
  // Refreshed before each delivery: the handler called before may have destroyed a target, and the
  // event data holds plain pointers.
  SyncTargets(s);
  Execute(*obj, event, s.data);
}

// ---- input ----

EventSystem::PointerState& EventSystem::State(int pointerId) {
  for (auto& p : pointers_)
    if (p->data.pointerId == pointerId) return *p;
  // Each state is its own heap object, so a reference to it stays valid when another pointer makes
  // the vector grow.
  pointers_.push_back(std::make_unique<PointerState>());
  pointers_.back()->data.pointerId = pointerId;
  return *pointers_.back();
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  for (const auto& p : pointers_)
    if (p->data.pointerId == pointerId) return &p->data;
  return nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
  for (const auto& p : pointers_)
    if (p->data.pointerId == pointerId) return p->down;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = pointer(pointerId);
  return p && p->pointerCurrentRaycast.isValid();
}

void EventSystem::Enqueue(Queued::Kind kind, int pointerId, const Vector2& position) {
  // Moves of one pointer between other events merge: handlers see one step
  // per frame, and deltas still add up to the whole movement.
  if (kind == Queued::Kind::Move && !queue_.empty() && queue_.back().kind == Queued::Kind::Move &&
      queue_.back().pointerId == pointerId) {
    // Of queued moves to 10, 20 and 30 only 30 is left; HandleMove takes its delta from the last
    // position handled, so the step is still complete.
    queue_.back().position = position;
    return;
  }
  queue_.push_back({kind, pointerId, position});
}

void EventSystem::PointerDown(int pointerId, const Vector2& position) {
  Enqueue(Queued::Kind::Down, pointerId, position);
}
void EventSystem::PointerMove(int pointerId, const Vector2& position) {
  Enqueue(Queued::Kind::Move, pointerId, position);
}
void EventSystem::PointerUp(int pointerId, const Vector2& position) {
  Enqueue(Queued::Kind::Up, pointerId, position);
}
void EventSystem::PointerCancel(int pointerId) {
  Enqueue(Queued::Kind::Cancel, pointerId, Vector2(0.0f));
}

void EventSystem::Tap(int pointerId, const Vector2& position) {
  PointerDown(pointerId, position);
  PointerUp(pointerId, position);
}

void EventSystem::BeginFrame(Runtime&) {
  ProcessEvents();
}

void EventSystem::ProcessEvents() {
  // The flag keeps a handler that calls ProcessEvents from starting a second batch inside this
  // one.
  if (processing_ || queue_.empty()) return;
  processing_ = true;
  // Events raised by handlers wait for the next frame.
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) {
    // Handlers of the previous event may have changed the interface.
    UpdateCanvases();
    PointerState& s = State(q.pointerId);
    switch (q.kind) {
      case Queued::Kind::Down:
        HandleDown(s, q.position);
        break;
      case Queued::Kind::Move:
        HandleMove(s, q.position);
        break;
      case Queued::Kind::Up:
        HandleUp(s, q.position);
        break;
      case Queued::Kind::Cancel:
        HandleCancel(s);
        break;
    }
  }
  processing_ = false;
}

void EventSystem::HandleDown(PointerState& s, const Vector2& position) {
  // A second press without a release (a lost event): close the first one.
  if (s.down) HandleCancel(s);
  PointerEventData& d = s.data;
  d.position = position;
  d.pressPosition = position;
  d.delta = Vector2(0.0f);
  d.dragging = false;
  d.eligibleForClick = true;
  const RaycastResult hit = RaycastLaid(position, nullptr);
  d.pointerCurrentRaycast = hit;
  d.pointerPressRaycast = hit;
  s.down = true;
  // Cleared before the delivery below, so PointerDown handlers see no press or drag target yet,
  // only the raw object hit.
  s.press = nullptr;
  s.drag = nullptr;
  s.rawPress = hit.gameObject;

  const double now = runtime_.time().realtimeSinceStartup;
  SyncTargets(s);
  SceneObject* pressed = ExecuteHierarchy(hit.gameObject, Event::PointerDown, d);
  // Nothing took the press itself, so the object that would take a click is remembered instead;
  // without this, a component that handles only clicks would never match in HandleUp.
  if (!pressed) pressed = GetEventHandler(hit.gameObject, kHandlesPointerClick);
  // clickTime still holds the previous press here, so it is overwritten only after the comparison.
  // Three quick presses on one object count 1, 2, 3; a slow one, or one on another object, starts
  // again at 1.
  if (pressed && s.lastPress.get() == pressed && now - d.clickTime < doubleClickTime)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  s.press = pressed;
  s.lastPress = pressed;
  // Chosen at the press and kept until release, so the drag stays with this object wherever the
  // pointer goes.
  s.drag = GetEventHandler(hit.gameObject, kDragMask);
  SyncTargets(s);
}

void EventSystem::HandleMove(PointerState& s, const Vector2& position) {
  PointerEventData& d = s.data;
  d.delta = position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = RaycastLaid(position, nullptr);
  if (!s.down) return;

  if (s.drag && !d.dragging) {
    // Measured from the press point, so small steps add up. With a threshold of 10, a move to 6
    // returns here and the next, to 12, starts the drag with a delta of 12.
    if (glm::length(position - d.pressPosition) < dragThresholdPixels()) return;
    // The movement below the threshold belongs to the drag too.
    d.delta = position - d.pressPosition;
    d.dragging = true;
    Deliver(s, s.drag, Event::BeginDrag);
    // When the drag belongs to another object, such as a scrolling area around a button, the
    // pressed object is released now and loses its click. An object that is both keeps its press
    // and can still be clicked on release.
    if (s.press.get() != s.drag.get()) {
      Deliver(s, s.press, Event::PointerUp);
      d.eligibleForClick = false;
      s.press = nullptr;
      s.rawPress = nullptr;
    }
  }
  // The move that starts a drag sends Drag right after BeginDrag, with the same delta.
  if (d.dragging) Deliver(s, s.drag, Event::Drag);
}

void EventSystem::HandleUp(PointerState& s, const Vector2& position) {
  PointerEventData& d = s.data;
  if (!s.down) {
    d.delta = position - d.position;
    d.position = position;
    return;
  }
  // A release at a new place counts as a move first, so a swipe with no move event in between can
  // still begin its drag and give up its click.
  if (position != d.position) HandleMove(s, position);
  d.delta = Vector2(0.0f);
  // Tested again even when the pointer stood still, since the interface under it may have changed
  // since the last move.
  d.pointerCurrentRaycast = RaycastLaid(position, nullptr);

  Deliver(s, s.press, Event::PointerUp);
  SceneObject* clickTarget = GetEventHandler(d.pointerCurrentRaycast.gameObject, kHandlesPointerClick);
  // A click needs the release to find the same handler as the press; sliding off to another button
  // gives none. PointerUp has gone out already, so a button is no longer held when it is clicked.
  if (s.press && s.press.get() == clickTarget && d.eligibleForClick) Deliver(s, s.press, Event::PointerClick);
  if (d.dragging) Deliver(s, s.drag, Event::EndDrag);

  // Reset only after the deliveries, so EndDrag handlers still see dragging set and their targets
  // filled in.
  s.down = false;
  s.press = nullptr;
  s.drag = nullptr;
  s.rawPress = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
  SyncTargets(s);
}

// Ends a press as a release does, with PointerUp and then EndDrag, but never a click, so no
// handler is left thinking it is still held. Without a press it does nothing.
void EventSystem::HandleCancel(PointerState& s) {
  if (!s.down) return;
  PointerEventData& d = s.data;
  d.delta = Vector2(0.0f);
  d.eligibleForClick = false;
  Deliver(s, s.press, Event::PointerUp);
  if (d.dragging) Deliver(s, s.drag, Event::EndDrag);
  s.down = false;
  s.press = nullptr;
  s.drag = nullptr;
  s.rawPress = nullptr;
  d.dragging = false;
  SyncTargets(s);
}

}  // namespace engine
