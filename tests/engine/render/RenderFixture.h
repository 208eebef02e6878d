/*
 * Gives render tests a runtime with a renderer installed, plus helpers that add a drawable object
 * and run one frame. Objects share a cube and a material unless a test passes its own. No camera
 * is made here; tests that draw add one.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine::test {

// A headless runtime with a 540 x 960 screen and the null renderer.
struct RenderFixture : ::testing::Test {
  // Declared first, so it is destroyed last, after the members below have released their
  // references.
  Runtime rt;
  std::shared_ptr<Screen> screen = std::make_shared<Screen>(540, 960);
  std::shared_ptr<Renderer> renderer;
  std::shared_ptr<Mesh> cube = Mesh::CreateCube();
  std::shared_ptr<Material> material = std::make_shared<Material>();

  RenderFixture() {
    rt.SetScreen(screen);
    renderer = Renderer::Install(rt);
  }

  MeshRenderer& AddRenderer(const Vector3& position, std::shared_ptr<Material> mat = nullptr,
                            std::shared_ptr<Mesh> mesh = nullptr) {
    SceneObject& o = rt.scene().CreateObject("r");
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh ? mesh : cube;
    r.material = mat ? mat : material;
    return r;
  }

  // The reference leads to the renderer's own stats; copy it to compare two frames.
  const RenderStats& Frame() {
    rt.Step();
    return renderer->stats();
  }
};

}  // namespace engine::test
