#include "platform/sdl_library.h"

#include <dlfcn.h>

#include <QLoggingCategory>
#include <memory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(sdlLog, "SDL")

constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

class Resolver {
 public:
  explicit Resolver(void* handle) : handle_(handle) {}

  template <typename Function>
  void operator()(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(handle_, name));
    if (!function) {
      qCWarning(sdlLog, "%s missing from %s", name, kSdlSoname);
      complete_ = false;
    }
  }
  bool complete() const { return complete_; }

 private:
  void* handle_;
  bool complete_ = true;
};

std::unique_ptr<SdlLibrary> load() {
  // Never closed: SDL keeps threads and handlers of its own until the program ends.
  void* handle = dlopen(kSdlSoname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    qCWarning(sdlLog, "%s", dlerror());
    return nullptr;
  }
  auto sdl = std::make_unique<SdlLibrary>();
  Resolver resolve(handle);
#define POCHI_SDL_RESOLVE(name) resolve(sdl->name, "SDL_" #name);
  POCHI_SDL_FUNCTIONS(POCHI_SDL_RESOLVE)
#undef POCHI_SDL_RESOLVE
  if (!resolve.complete()) return nullptr;
  return sdl;
}

}  // namespace

const SdlLibrary* sdlLibrary() {
  static const std::unique_ptr<SdlLibrary> library = load();
  return library.get();
}

}  // namespace platform
