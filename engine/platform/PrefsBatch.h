/*
 * Collects changes to the store as a plain list, each with a key and a kind, and writes nothing
 * itself. The setters return the batch, so calls can be chained. Entries are neither checked nor
 * merged: setting one key twice leaves two of them, in call order.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Several changes to the preference store written in one transaction: all
// of them reach the file or none does.
class PrefsBatch {
 public:
  struct Op {
    enum class Kind { kSetInt, kSetFloat, kSetString, kDelete };
    Kind kind;
    std::string key;
    // Only the field that matches kind carries the value; the others keep neutral values, and a
    // deletion uses none.
    int64_t intValue = 0;
    double floatValue = 0.0;
    std::string stringValue;
  };

  PrefsBatch& SetInt(std::string_view key, int value) {
    ops_.push_back({Op::Kind::kSetInt, std::string(key), value, 0.0, {}});
    return *this;
  }
  PrefsBatch& SetFloat(std::string_view key, float value) {
    ops_.push_back({Op::Kind::kSetFloat, std::string(key), 0, value, {}});
    return *this;
  }
  PrefsBatch& SetString(std::string_view key, std::string_view value) {
    ops_.push_back({Op::Kind::kSetString, std::string(key), 0, 0.0, std::string(value)});
    return *this;
  }
  PrefsBatch& DeleteKey(std::string_view key) {
    ops_.push_back({Op::Kind::kDelete, std::string(key), 0, 0.0, {}});
    return *this;
  }

  bool empty() const { return ops_.empty(); }
  size_t size() const { return ops_.size(); }
  const std::vector<Op>& ops() const { return ops_; }

 private:
  std::vector<Op> ops_;
};

}  // namespace engine
