/*
 * Makes the shader texts reachable from other source files; without extern here, the const
 * pointers would be local to the file that defines them.
 */
#pragma once

namespace engine::detail {

// GLSL 3.30 sources of the backend's programs.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::detail
