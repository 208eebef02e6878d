#include "game/app/AppServices.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/sdl/SdlAudio.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/platform/sdl/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/EventSystem.h"

namespace kestrabo {

AppServices::AppServices() = default;
AppServices::~AppServices() = default;

bool AppServices::Attach(engine::Runtime& rt, const AppOptions& o, std::string& error) {
  using namespace engine;
  screen = std::make_shared<Screen>(o.windowWidth, o.windowHeight);
  application = std::make_shared<Application>(rt);
  application->isDevelopmentBuild = o.dev;
  input = std::make_shared<Input>();
  rt.SetScreen(screen);
  rt.SetApplication(application);
  rt.SetInput(input);

  // Timed runs (headless, screenshots, --frames) and runs from a chosen level
  // never touch the player's saved progress unless told where.
  // A replay starts from the store it carries, never from the player's.
  if (!o.replayFile.empty())
    prefs = PlayerPrefs::OpenInMemory();
  else if (!o.dataDir.empty())
    prefs = PlayerPrefs::OpenUserStore(kDataFolderName, o.dataDir);
  else if (o.fixedFrames() || o.startLevel >= 0 || o.startMoney >= 0)
    prefs = PlayerPrefs::OpenInMemory();
  else
    prefs = PlayerPrefs::OpenUserStore(kDataFolderName);
  rt.SetPrefs(prefs);
  // A desktop game runs once per data folder: a second one stops here,
  // before it opens a window (the caller says so and exits).
  if (prefs->heldElsewhere()) {
    error = prefs->notice();
    return false;
  }

  std::unique_ptr<GlBackend> backend;
  if (!o.headless) {
    Window::Options wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullScreen = o.fullScreen;
    wo.vsync = o.vsync && !o.fixedFrames();
    window = Window::Open(wo, error);
    if (!window) return false;
    GlBackend::Options go;
    backend = GlBackend::Create(go, error);
    if (!backend) return false;
    gl = backend.get();
    platform = std::make_shared<SdlPlatform>(*window, screen, input);
    // Timed runs (screenshots, CI) go on whatever the window's focus.
    platform->pauseInBackground = !o.fixedFrames();
    platform->onResize = [this](const Vector2Int& size) {
      if (gl) gl->SetPresentSize(size);
    };
    SdlPlatform::InstallUrlOpener(*application);
    rt.AddSystem(platform);
  }
  rt.AddSystem(input);
  eventSystem = EventSystem::Install(rt);
  if (platform) {
    platform->SyncScreen(rt);
    gl->SetPresentSize(window->drawableSize());
  } else {
    eventSystem->SetScreenSize(screen->width(), screen->height());
    eventSystem->SetDpi(screen->dpi());
  }

  // Sound: silent with --mute, headless, or when there is no device.
  SdlAudio::Options ao;
  ao.mute = o.mute || o.headless;
  audio = AudioSystem::Install(rt, o.headless ? nullptr : SdlAudio::OpenBackend(ao));
  audio->SetSoundFolder(AudioSystem::FindSoundFolder(kDataFolderName));
  audio->SetMuted(o.mute);
  // A run that cannot sound (headless, muted, no device) needs the lengths
  // of its clips, not their samples: decoding every track and effect would
  // only keep the player waiting.
  audio->SetLengthsOnly(o.headless || !audio->audible());

  renderer = Renderer::Install(rt, std::move(backend));
  if (window) rt.AddSystem(std::make_shared<WindowPresenter>(*window));
  return true;
}

}  // namespace kestrabo
