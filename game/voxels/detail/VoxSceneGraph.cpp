/*
 * Works out which models a .vox scene graph shows and where each one stands. The walker first
 * parses all node and layer chunks into tables, then goes down from node 0, composing transforms
 * and passing hidden state along, and adds each visible shape to the result. Parsing has to finish
 * first, because nodes name one another by id and layers may come after the nodes that use them.
 * The first fault stops the work and leaves its message in the result.
 */
#include "game/voxels/detail/VoxSceneGraph.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace kestrabo::detail {

namespace {

using Attributes = std::vector<std::pair<std::string, std::string>>;

// Reads the integers, strings and dictionaries of a node chunk; every
// length is held to what the chunk has left.
class Cursor {
 public:
  // `at_` stays at or below the size of the bytes, so the subtractions that give the remaining
  // length cannot wrap. A failed read may have moved it already, so the caller has to give up on
  // the chunk.
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool I32(int32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = LoadI32(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool String(std::string& s) {
    int32_t n;
    if (!I32(n) || n < 0 || uint64_t(n) > bytes_.size() - at_) return false;
    s.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size_t(n));
    at_ += size_t(n);
    return true;
  }
  bool Dict(Attributes& d) {
    int32_t n;
    // Each entry takes at least its two lengths.
    if (!I32(n) || n < 0 || uint64_t(n) > (bytes_.size() - at_) / 8) return false;
    // The check above bounds this allocation: 20 bytes left allow at most 20 / 8 = 2 entries.
    d.resize(size_t(n));
    for (auto& [key, value] : d)
      if (!String(key) || !String(value)) return false;
    return true;
  }
  // A count of 32-bit items (or larger) that must fit what is left.
  bool Count(int32_t& n) { return I32(n) && n >= 0 && uint64_t(n) <= (bytes_.size() - at_) / 4; }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// The first of several equal keys wins. The pointer aims into `d` and is null when the key is
// absent.
const std::string* Find(const Attributes& d, std::string_view key) {
  for (const auto& [k, v] : d)
    if (k == key) return &v;
  return nullptr;
}

// Only the exact text "1" hides; a missing key or other text leaves the item visible.
bool IsHidden(const Attributes& d) {
  const std::string* h = Find(d, "_hidden");
  return h && *h == "1";
}

enum class Kind { Transform, Group, Shape };

// Fields that do not belong to a node's kind keep their defaults, so a shape has no links and
// Visit can loop over them for every kind.
struct Node {
  Kind kind = Kind::Transform;
  int32_t id = 0;
  bool hidden = false;
  int32_t layer = -1;
  VoxPlacement placement;       // a transform's own
  std::vector<int32_t> links;   // a transform's child, a group's children
  std::vector<int32_t> models;  // a shape's models: one, or the frames of an animation
};

// Wants exactly `count` integers: for three, "40 0 -3" passes while "1 2", "1 2 3 4" and "1.5 0 0"
// fail. Numbers too large for 64 bits fail as well. On failure `out` may be partly written.
bool ParseInts(const std::string& text, int64_t* out, int count) {
  const char* p = text.data();
  const char* end = p + text.size();
  for (int i = 0; i < count; ++i) {
    while (p < end && *p == ' ') ++p;
    const auto [next, ec] = std::from_chars(p, end, out[i]);
    if (ec != std::errc() || next == p) return false;
    p = next;
  }
  while (p < end && *p == ' ') ++p;
  return p == end;
}

// Good for one Run, which moves the result out. It keeps a reference to the chunk list, which has
// to live as long as the walker.
class Walker {
 public:
  Walker(const VoxChunkList& file, int maxDepth) : file_(file), maxDepth_(maxDepth) {}

  VoxSceneWalk Run() {
    for (const VoxChunk& c : file_.chunks) {
      if (c.id == "LAYR") {
        if (!ParseLayer(c)) return std::move(out_);
        continue;
      }
      if (c.id != "nTRN" && c.id != "nGRP" && c.id != "nSHP") continue;
      // Set by node chunks only, so a file with nothing but layers counts as having no graph.
      out_.hasGraph = true;
      Node n;
      if (!ParseNode(c, n)) return std::move(out_);
      // Links go by id, so with a duplicate it would be unclear which node a parent means.
      if (nodes_.count(n.id)) return Fail(fmt::format("its scene holds two nodes with id {}", n.id));
      const int32_t id = n.id;
      nodes_.emplace(id, std::move(n));
    }
    // No graph is not an error: the message stays empty and hasGraph false, which lets the caller
    // tell this from a broken scene.
    if (!out_.hasGraph) return std::move(out_);
    if (!nodes_.count(0)) return Fail("its scene has no root node (id 0)");
    // The root has no parent, hence -1, and counts as depth 1. The returned bool can be dropped
    // because a failure has already put its message in `out_`. Nodes that the root does not lead
    // to are parsed but never shown.
    Visit(0, -1, VoxPlacement{}, false, 1);
    return std::move(out_);
  }

 private:
  // For Run, which returns the result itself; Error serves the nested steps, which return false up
  // to Run.
  VoxSceneWalk Fail(std::string message) {
    out_.error = std::move(message);
    return std::move(out_);
  }
  bool Error(std::string message) {
    out_.error = std::move(message);
    return false;
  }
  bool Truncated(const VoxChunk& c) {
    return Error(fmt::format("its '{}' chunk at byte {} is cut short", c.id, c.offset));
  }

  bool ParseLayer(const VoxChunk& c) {
    Cursor in(c.content);
    int32_t id;
    Attributes a;
    if (!in.I32(id) || !in.Dict(a)) return Truncated(c);
    if (IsHidden(a)) hiddenLayers_.push_back(id);
    return true;
  }

  // Run passes only the three node ids, so whatever is neither nTRN nor nGRP is read as a shape.
  // Bytes left over at the end of the chunk are ignored.
  bool ParseNode(const VoxChunk& c, Node& n) {
    Cursor in(c.content);
    Attributes a;
    if (!in.I32(n.id) || !in.Dict(a)) return Truncated(c);
    n.hidden = IsHidden(a);
    if (c.id == "nTRN") {
      n.kind = Kind::Transform;
      int32_t child, reserved, frames;
      if (!in.I32(child) || !in.I32(reserved) || !in.I32(n.layer) || !in.Count(frames)) return Truncated(c);
      n.links.push_back(child);
      Attributes frame;  // only the first frame: an animation shows as it starts
      if (frames > 0 && !in.Dict(frame)) return Truncated(c);
      return ParseFrame(n, frame);
    }
    if (c.id == "nGRP") {
      n.kind = Kind::Group;
      int32_t count;
      if (!in.Count(count)) return Truncated(c);
      // Count has made sure that 4 bytes per child are there, which bounds this allocation.
      n.links.resize(size_t(count));
      for (int32_t& child : n.links)
        if (!in.I32(child)) return Truncated(c);
      return true;
    }
    n.kind = Kind::Shape;
    int32_t count;
    if (!in.Count(count)) return Truncated(c);
    // Visit takes the first model of a shape without asking, so an empty list must not get
    // through.
    if (count == 0) return Error(fmt::format("shape node {} of its scene holds no model", n.id));
    n.models.resize(size_t(count));
    for (int32_t& model : n.models) {
      Attributes modelAttributes;
      // The attributes are not used, but they must be read to bring the cursor to the next model.
      if (!in.I32(model) || !in.Dict(modelAttributes)) return Truncated(c);
    }
    return true;
  }

  // Either entry may be missing; that part of the placement then keeps its default.
  bool ParseFrame(Node& n, const Attributes& frame) {
    if (const std::string* r = Find(frame, "_r")) {
      int64_t byte = 0;
      if (!ParseInts(*r, &byte, 1) || byte < 0 || byte > 255 || !DecodeVoxRotation(int(byte), n.placement.rotation))
        return Error(fmt::format("transform node {} of its scene has rotation '{}', which is no rotation", n.id, *r));
    }
    if (const std::string* t = Find(frame, "_t")) {
      // Far beyond any editor's scene, yet composing 64 of them stays well inside 64 bits.
      constexpr int64_t kFar = int64_t(1) << 40;
      int64_t* out = n.placement.translation.data();
      if (!ParseInts(*t, out, 3) || std::abs(out[0]) > kFar || std::abs(out[1]) > kFar || std::abs(out[2]) > kFar)
        return Error(
            fmt::format("transform node {} of its scene has translation '{}', not three whole numbers", n.id, *t));
    }
    return true;
  }

  // A layer that no LAYR chunk describes counts as visible.
  bool LayerHidden(int32_t layer) const {
    for (int32_t h : hiddenLayers_)
      if (h == layer) return true;
    return false;
  }

  // Depth first, in the order the file lists children, so later shapes
  // come later and win a shared cell.
  bool Visit(int32_t id, int32_t parent, const VoxPlacement& above, bool hidden, int depth) {
    // Checked before anything else, so it also bounds the recursion. With a limit of 2, a child of
    // the root passes and a grandchild fails.
    if (depth > maxDepth_) return Error(fmt::format("its scene is more than {} nodes deep", maxDepth_));
    auto it = nodes_.find(id);
    if (it == nodes_.end())
      return Error(fmt::format("node {} of its scene names node {}, which the file does not hold", parent, id));
    Node& n = it->second;
    // Visiting children adds entries to `state_`, but an unordered_map does not move its elements
    // when it grows, so this reference still holds at the end.
    int& state = state_[id];
    // On the path means an ancestor: 0 to 1 and back to 0 is a loop. Done means finished under
    // another parent, as when 2 and 3 both name 4. Refusing both means a node is visited once at
    // most.
    if (state == kOnPath) return Error(fmt::format("its scene loops: node {} leads back to node {}", parent, id));
    if (state == kDone) return Error(fmt::format("node {} of its scene is reached from two parents", id));
    state = kOnPath;
    // Once set, this holds for everything below. Hidden branches are still walked, so a broken
    // link inside one is reported too.
    hidden = hidden || n.hidden || (n.kind == Kind::Transform && LayerHidden(n.layer));
    const VoxPlacement here = n.kind == Kind::Transform ? above.Then(n.placement) : above;
    if (n.kind == Kind::Shape) {
      // For an animation this is the first frame; the later model numbers are not checked.
      const int32_t model = n.models.front();
      if (model < 0 || size_t(model) >= file_.models.size())
        return Error(fmt::format("shape node {} of its scene names model {}, but the file holds {}", id, model,
                                 file_.models.size()));
      if (hidden) {
        ++out_.hiddenShapes;
      } else {
        out_.shown.push_back({model, here});
        if (n.models.size() > 1) ++out_.animatedShapes;
      }
    }
    for (int32_t child : n.links)
      if (!Visit(child, id, here, hidden, depth + 1)) return false;
    state = kDone;
    return true;
  }

  static constexpr int kOnPath = 1, kDone = 2;
  const VoxChunkList& file_;
  const int maxDepth_;
  VoxSceneWalk out_;
  std::unordered_map<int32_t, Node> nodes_;
  std::unordered_map<int32_t, int> state_;
  std::vector<int32_t> hiddenLayers_;
};

}  // namespace

// The result applies the child first and this placement after it, so the order of the two matters.
// If this one turns (x, y, z) into (-y, x, z) and moves by (10, 0, 0), a child moved by (5, 0, 0)
// ends at (10, 5, 0).
VoxPlacement VoxPlacement::Then(const VoxPlacement& child) const {
  VoxPlacement p;
  for (int r = 0; r < 3; ++r) {
    p.translation[size_t(r)] = translation[size_t(r)];
    for (int c = 0; c < 3; ++c) {
      int sum = 0;
      for (int k = 0; k < 3; ++k) sum += rotation[size_t(r)][size_t(k)] * child.rotation[size_t(k)][size_t(c)];
      p.rotation[size_t(r)][size_t(c)] = sum;
      p.translation[size_t(r)] += rotation[size_t(r)][size_t(c)] * child.translation[size_t(c)];
    }
  }
  return p;
}

bool DecodeVoxRotation(int byte, std::array<std::array<int, 3>, 3>& rotation) {
  // Bits 0-1 and 2-3: the column of the non-zero entry of rows 0 and 1
  // (row 2 takes the one left); bits 4, 5 and 6: the rows' signs.
  const int first = byte & 3, second = (byte >> 2) & 3;
  // A row has only columns 0 to 2, and two rows cannot share one. `rotation` is left untouched on
  // failure.
  if (first == 3 || second == 3 || first == second) return false;
  // The three columns add up to 3, so the last is what the other two leave.
  const int column[3] = {first, second, 3 - first - second};
  for (int r = 0; r < 3; ++r) {
    rotation[size_t(r)] = {0, 0, 0};
    // Byte 17 has columns 1, 0, 2 and a minus in row 0, which turns (x, y, z) into (-y, x, z);
    // byte 4 is the identity. Bit 7 is not looked at.
    rotation[size_t(r)][size_t(column[r])] = (byte >> (4 + r)) & 1 ? -1 : 1;
  }
  return true;
}

VoxSceneWalk WalkVoxScene(const VoxChunkList& file, int maxDepth) {
  return Walker(file, maxDepth).Run();
}

}  // namespace kestrabo::detail
