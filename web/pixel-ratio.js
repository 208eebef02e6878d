// The device pixel ratio SDL sizes the canvas's drawing buffer by: the
// page's own choice (Module.kestraboPixelRatio), which keeps a phone's
// buffer within what its GPU draws at a good frame rate.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function() {
    if (Module['kestraboPixelRatio']) return Module['kestraboPixelRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});
