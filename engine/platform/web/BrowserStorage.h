#pragma once
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::web {

// In a browser the data folder lives in memory and is mirrored into the
// page's IndexedDB; this starts copying what changed since the last call
// (the page coalesces calls that come while a copy runs). Nothing to do on
// the desktop, where files are already on disk.
inline void SyncStorage() {
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (Module.kestraboSyncStorage) Module.kestraboSyncStorage();
  });
#endif
}

}  // namespace engine::web
