#pragma once
// The disconnected-part flood fill written the plain way: a hash set of the
// standing cells, an explicit stack that receives all six neighbours of
// every taken cell, and bounds and membership tests when a cell is popped.
// Tests and benchmarks hold the fast search to its exact output.
#include <cstddef>
#include <stack>
#include <unordered_set>
#include <vector>

#include "engine/math/MathTypes.h"

namespace kestrabo::fixtures {

struct CellHash {
  size_t operator()(const engine::Vector3Int& c) const noexcept {
    size_t h = static_cast<size_t>(c.x) * 73856093u;
    h ^= static_cast<size_t>(c.y) * 19349663u;
    h ^= static_cast<size_t>(c.z) * 83492791u;
    return h;
  }
};

// Every input cell must lie inside the grid: an outside cell is never taken
// and the fill would not end.
inline std::vector<std::vector<engine::Vector3Int>> LiteralFloodFill(const engine::Vector3Int& grid,
                                                                     const std::vector<engine::Vector3Int>& cells) {
  using engine::Vector3Int;
  std::unordered_set<Vector3Int, CellHash> all;
  std::vector<Vector3Int> insertionOrder;  // the set's own enumeration order
  for (const Vector3Int& c : cells)
    if (all.insert(c).second) insertionOrder.push_back(c);

  std::vector<std::vector<Vector3Int>> result;
  std::stack<Vector3Int> stack;
  size_t first = 0;
  while (!all.empty()) {
    while (!all.contains(insertionOrder[first])) ++first;
    stack.push(insertionOrder[first]);
    // A cell leaves `all` before it joins the component, so it joins at most
    // once and a list in joining order is the component set's own order.
    std::vector<Vector3Int> component;
    while (!stack.empty()) {
      Vector3Int p = stack.top();
      stack.pop();
      if (p.x < 0 || p.y < 0 || p.z < 0 || p.x >= grid.x || p.y >= grid.y || p.z >= grid.z) continue;
      if (!all.contains(p)) continue;
      all.erase(p);
      component.push_back(p);
      stack.push({p.x - 1, p.y, p.z});
      stack.push({p.x + 1, p.y, p.z});
      stack.push({p.x, p.y - 1, p.z});
      stack.push({p.x, p.y + 1, p.z});
      stack.push({p.x, p.y, p.z + 1});
      stack.push({p.x, p.y, p.z - 1});
    }
    if (!component.empty()) result.push_back(std::move(component));
  }
  return result;
}

}  // namespace kestrabo::fixtures
