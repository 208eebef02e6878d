#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/random/Random.h"

namespace engine {
namespace {

// Two copies of the same random forest; one re-parents one by one, the
// other in a batch. Poses, child orders and active states must agree.
TEST(TransformBatchTest, SetParentAllMatchesSetParentOneByOne) {
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keeping world poses" : "keeping local poses");
    Runtime rt;
    Random random(7);
    constexpr int kCount = 60;
    std::vector<Transform*> a, b;
    for (int i = 0; i < kCount; ++i) {
      const int parent = i < 4 ? -1 : random.Range(0, i);
      const Vector3 p = random.insideUnitSphere() * 5.0f;
      const Vector3 e(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f));
      const Vector3 s(random.Range(0.5f, 2.0f));
      for (auto* list : {&a, &b}) {
        auto& obj = rt.scene().CreateObject("o", parent < 0 ? nullptr : (*list)[size_t(parent)]);
        obj.transform().SetLocalPosition(p);
        obj.transform().SetLocalEulerAngles(e);
        obj.transform().SetLocalScale(s);
        if (i == 2) obj.SetActive(false);
        list->push_back(&obj.transform());
      }
    }
    // Move a spread of nodes, parents and children of each other among
    // them, some listed twice, under node 2 (inactive) and then to the root.
    std::vector<int> picks;
    for (int i = 5; i < kCount; i += 3) picks.push_back(i);
    picks.push_back(8);
    for (bool toRoot : {false, true}) {
      std::vector<Transform*> batch;
      for (int i : picks) {
        a[size_t(i)]->SetParent(toRoot ? nullptr : a[2], keepWorld);
        batch.push_back(b[size_t(i)]);
      }
      Transform::SetParentAll(batch, toRoot ? nullptr : b[2], keepWorld);
      for (int i = 0; i < kCount; ++i) {
        const Transform& x = *a[size_t(i)];
        const Transform& y = *b[size_t(i)];
        ASSERT_EQ(x.parent() == nullptr, y.parent() == nullptr) << i;
        if (x.parent()) {
          ASSERT_EQ(x.parent()->GetSiblingIndex(), y.parent()->GetSiblingIndex());
        }
        ASSERT_EQ(x.GetSiblingIndex(), y.GetSiblingIndex()) << i;
        ASSERT_EQ(x.childCount(), y.childCount()) << i;
        ASSERT_LT(glm::length(x.position() - y.position()), 1e-4f) << i;
        ASSERT_LT(glm::length(x.localScale() - y.localScale()), 1e-4f) << i;
        ASSERT_GT(std::abs(glm::dot(x.rotation(), y.rotation())), 1.0f - 1e-4f) << i;
        ASSERT_EQ(x.gameObject().activeInHierarchy(), y.gameObject().activeInHierarchy()) << i;
      }
    }
  }
}

}  // namespace
}  // namespace engine
