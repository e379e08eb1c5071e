#define MC_WEBKIT_LOADER
#include "browser/gtk/webkit_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <memory>

namespace mc::gtk {
namespace {

// The soname the port is built against (pkg-config's webkit2gtk-4.1).
constexpr char kLibrary[] = "libwebkit2gtk-4.1.so.0";

std::unique_ptr<WebKitFunctions> Load() {
  // Kept loaded for the life of the process: WebKit's threads and objects outlive any caller.
  // Without it the windows still work, only without pages: the reason goes to stderr once.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    std::fprintf(stderr, "web pages: not shown, %s\n", error ? error : kLibrary);
    return nullptr;
  }
  auto functions = std::make_unique<WebKitFunctions>();
  const char* missing = nullptr;
#define MC_WEBKIT_RESOLVE(name)                                                            \
  functions->name = reinterpret_cast<decltype(functions->name)>(dlsym(library, #name)); \
  if (!functions->name && !missing) missing = #name;
  MC_WEBKIT_FUNCTIONS(MC_WEBKIT_RESOLVE)
#undef MC_WEBKIT_RESOLVE
  if (missing) {
    std::fprintf(stderr, "web pages: not shown, %s has no %s\n", kLibrary, missing);
    return nullptr;
  }
  return functions;
}

}  // namespace

const WebKitFunctions* WebKitLoaded() {
  // Loaded once and never changed afterwards: the process's view of a library, not state.
  static const std::unique_ptr<WebKitFunctions> functions = Load();
  return functions.get();
}

const WebKitFunctions& WebKitApi() { return *WebKitLoaded(); }

}  // namespace mc::gtk
