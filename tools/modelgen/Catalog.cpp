/*
 * Lists the models to generate and turns an entry into voxels. Build runs the entry's sculpting
 * function on a new Sculptor; Generate uses the listed scale for level animals, while skins and
 * birds first go through SmallScale, which finds their scale by trial builds. GenerateBirdParts
 * repeats the small build once for the body and once for the wings.
 */
#include "tools/modelgen/Catalog.h"

#include <algorithm>

#include "game/voxels/Connectivity.h"
#include "tools/modelgen/Animals.h"

namespace kestrabo::modelgen {

namespace {

CatalogEntry Level(const char* name, void (*build)(Sculptor&), float scale) {
  return {name, ModelRole::Level, build, std::string(name) + ".vox", scale};
}
CatalogEntry Skin(const char* name, const char* file, void (*build)(Sculptor&)) {
  // The scale keeps its default of 1.0 and is not used: Generate measures skins and birds to find
  // their size.
  return {name, ModelRole::Skin, build, std::string("skins/") + file + ".vox"};
}
CatalogEntry Bird(const char* name, const char* file, void (*build)(Sculptor&)) {
  return {name, ModelRole::Bird, build, std::string("birds/") + file + ".vox"};
}

uint32_t SeedOf(const std::string& name) {
  // 32-bit FNV-1a: the same name gives the same seed on each run, and "cow" and "Cow" give
  // different ones. The unsigned product is meant to wrap, and the uint8_t cast keeps a signed
  // char from spreading its sign bit over the hash.
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ uint8_t(c)) * 16777619u;
  return h;
}

int LongestEdge(const VoxModel& m) {
  return std::max({m.size.x, m.size.y, m.size.z});
}

}  // namespace

const std::vector<CatalogEntry>& Catalog() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<CatalogEntry> all = {
      Level("cow", Cow, 1.0f),
      Level("pig", Pig, 1.15f),
      Level("sheep", Sheep, 1.2f),
      Level("cat", Cat, 1.2f),
      Level("dog", Dog, 1.1f),
      Level("rabbit", Rabbit, 1.3f),
      Level("chicken", Chicken, 1.4f),
      Level("duck", Duck, 1.4f),
      Level("horse", Horse, 1.0f),
      Level("donkey", Donkey, 1.0f),
      Level("elephant", Elephant, 1.0f),
      Level("giraffe", Giraffe, 1.0f),
      Level("penguin", Penguin, 1.4f),
      Level("frog", Frog, 1.4f),
      Level("bear", Bear, 1.1f),
      Level("fox", Fox, 1.1f),
      Level("lion", Lion, 1.0f),
      Level("tiger", Tiger, 1.0f),
      Level("zebra", Zebra, 1.1f),
      Level("panda", Panda, 1.15f),
      Level("koala", Koala, 1.3f),
      Level("owl", Owl, 1.25f),
      Level("turtle", Turtle, 1.35f),
      Level("ostrich", Ostrich, 1.0f),
      Level("seal", Seal, 1.2f),
      // The skins, by AnimalType.
      Skin("Cow", "cow", Cow),
      Skin("Cat", "cat", Cat),
      Skin("Donkey", "donkey", Donkey),
      Skin("Elephant", "elephant", Elephant),
      Skin("Hog", "hog", Pig),
      Skin("Ostrich", "ostrich", Ostrich),
      Skin("Rabbit", "rabbit", Rabbit),
      Skin("Seal", "seal", Seal),
      Skin("Sheep", "sheep", Sheep),
      // The bonus birds, by BirdType.
      Bird("Hen", "hen", FlyingHen),
      Bird("Chick", "chick", FlyingChick),
      Bird("Crow", "crow", FlyingCrow),
      Bird("HornBill", "hornbill", FlyingHornBill),
      Bird("Parrot", "parrot", FlyingParrot),
  };
  return all;
}

namespace {

VoxModel Build(const CatalogEntry& entry, float scale, int onlyPart = -1) {
  // The seed depends on the name alone, so builds of one entry at different scales or for
  // different parts share it.
  Sculptor s(scale, SeedOf(entry.name));
  entry.build(s);
  return s.Finish(onlyPart);
}

// The scale that brings a small model's longest edge to kSmallModelSize.
float SmallScale(const CatalogEntry& entry) {
  // Thin parts keep a minimum thickness, so the scaled edge can come out a
  // little long: shrink until it fits.
  float scale = float(kSmallModelSize) / float(LongestEdge(Build(entry, 1.0f)));
  // Example: a longest edge of 28 gives scale 0.5; if that build still measures 15, the next try
  // is 0.48. Eight steps at most bring the scale down to about 72% of the first guess.
  for (int i = 0; i < 8 && LongestEdge(Build(entry, scale)) > kSmallModelSize; ++i) scale *= 0.96f;
  return scale;
}

}  // namespace

VoxModel Generate(const CatalogEntry& entry) {
  if (entry.role == ModelRole::Level) return Build(entry, entry.scale);
  VoxModel small = Build(entry, SmallScale(entry));
  // Parts thinner than a voxel can come apart at this size: keep the body.
  KeepLargestPart(small);
  return small;
}

BirdParts GenerateBirdParts(const CatalogEntry& entry) {
  const float scale = SmallScale(entry);
  // One scale, measured on the whole bird, serves both builds, so body and wings fit together.
  // Only the body is reduced to its largest piece: the wings are two separate pieces, and one of
  // them would be lost.
  BirdParts parts{Build(entry, scale, 0), Build(entry, scale, kWingPart)};
  KeepLargestPart(parts.body);
  return parts;
}

}  // namespace kestrabo::modelgen
