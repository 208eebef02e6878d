#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/TextLayout.h"
#include "engine/render/detail/VoxelInstanceCache.h"

namespace engine {

class Mesh;

// Working memory of the frame preparation, kept between frames so a steady
// scene allocates nothing per frame.
struct Renderer::Scratch {
  static constexpr uint32_t kSkip = 0xFFFFFFFFu;

  struct Batch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool castShadows = true;
    uint32_t count = 0;    // drawables that asked for it
    uint32_t allowed = 0;  // within the budget
    uint32_t first = 0;
    uint32_t written = 0;
    // A group of kept voxel instances, drawn from its own storage.
    detail::VoxelInstanceCache::Group* kept = nullptr;
  };

  std::vector<Camera*> cameras;
  std::vector<Batch> batches;
  // Instance lists per camera pass and batch, reused frame to frame.
  std::vector<std::vector<std::vector<InstanceData>>> perPass;
  std::vector<std::vector<InstanceData>>* lists = nullptr;  // those of the pass being prepared
  std::vector<uint32_t> order;
  std::vector<Canvas*> canvases;
  std::vector<detail::PlacedGlyph> glyphs;
  Material defaultMaterial;
  uint32_t last = kSkip;
  uint32_t budgetUsed = 0;  // instances of the frame so far, within the budget or not dropped
  std::unordered_map<uint64_t, uint32_t> overflow;

  // The next instance slot of a batch.
  InstanceData& Grow(Batch& b) {
    std::vector<InstanceData>& list = (*lists)[static_cast<size_t>(&b - batches.data())];
    if (list.size() < b.count) list.resize(std::max<size_t>(b.count, list.size() * 2));
    return list[b.count - 1];
  }

  void ResetBatches(size_t pass) {
    if (perPass.size() <= pass) perPass.resize(pass + 1);
    lists = &perPass[pass];
    batches.clear();
    overflow.clear();
    last = kSkip;
  }

  // A batch for a group of kept instances.
  void AddKept(detail::VoxelInstanceCache::Group& group) {
    Batch b;
    b.mesh = group.key.mesh;
    b.material = group.key.material;
    b.castShadows = group.key.castShadows;
    b.count = static_cast<uint32_t>(group.data.size());
    b.kept = &group;
    batches.push_back(b);
    if (lists->size() < batches.size()) lists->emplace_back();
  }

  // The group of a (mesh, material, shadow) triple, counting one more member.
  // Voxels use a handful of materials, so a short scan with a one-entry
  // cache beats hashing; many groups spill into a map.
  // `hint` remembers a drawable's group of the last frame: a steady scene
  // forms the same groups in the same order, so it is almost always right.
  uint32_t FindBatch(const Mesh* mesh, const Material* material, bool castShadows, uint32_t& hint) {
    auto same = [&](const Batch& b) {
      return b.mesh == mesh && b.material == material && b.castShadows == castShadows;
    };
    if (hint < batches.size() && same(batches[hint])) {
      ++batches[hint].count;
      return last = hint;
    }
    const uint32_t found = Find(mesh, material, castShadows, same);
    hint = found;
    return found;
  }

 private:
  template <class Same>
  uint32_t Find(const Mesh* mesh, const Material* material, bool castShadows, const Same& same) {
    if (last != kSkip && same(batches[last])) {
      ++batches[last].count;
      return last;
    }
    const size_t scan = std::min<size_t>(batches.size(), 32);
    for (size_t i = 0; i < scan; ++i)
      if (same(batches[i])) {
        last = static_cast<uint32_t>(i);
        ++batches[i].count;
        return last;
      }
    const uint64_t key = (reinterpret_cast<uintptr_t>(mesh) * 0x9E3779B97F4A7C15ull) ^
                         reinterpret_cast<uintptr_t>(material) ^ (castShadows ? 0x5bd1e995ull : 0ull);
    if (batches.size() > scan) {
      if (auto it = overflow.find(key); it != overflow.end()) {
        if (same(batches[it->second])) {
          last = it->second;
          ++batches[last].count;
          return last;
        }
        // Two groups share a hash: look through the spilled ones.
        for (size_t i = scan; i < batches.size(); ++i)
          if (same(batches[i])) {
            last = static_cast<uint32_t>(i);
            ++batches[i].count;
            return last;
          }
      }
    }
    Batch b;
    b.mesh = mesh;
    b.material = material;
    b.castShadows = castShadows;
    b.count = 1;
    batches.push_back(b);
    if (lists->size() < batches.size()) lists->emplace_back();
    last = static_cast<uint32_t>(batches.size() - 1);
    if (last >= 32) overflow.emplace(key, last);
    return last;
  }
};

}  // namespace engine
