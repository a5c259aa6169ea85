#include <dlfcn.h>

#include <string>

#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

// By its SONAME, which the runtime package ships; the unversioned name is for linking only.
constexpr const char* kStoreLibrary = VENEERKIT_STORE_LIBRARY;

// Beside this library first, where an installation keeps the two together; then the usual search.
void* OpenStoreLibrary() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&BindSettingsStore), &self) != 0 &&
        self.dli_fname != nullptr) {
        std::string path(self.dli_fname);
        const auto slash = path.rfind('/');
        if (slash != std::string::npos) {
            path.replace(slash + 1, std::string::npos, kStoreLibrary);
            if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
        }
    }
    return dlopen(kStoreLibrary, RTLD_NOW | RTLD_LOCAL);
}

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

std::optional<SettingsStore> Bind() {
    void* library = OpenStoreLibrary();
    if (library == nullptr) return std::nullopt;
    SettingsStore store{};
    bool bound = true;
#define ORVEXA_EXPORT(ordinal, name) bound = bound && Resolve(library, #name, store.name);
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
    if (bound) return store;
    dlclose(library);
    return std::nullopt;
}

}  // namespace

const SettingsStore* BindSettingsStore() {
    // The store library stays loaded until the process ends, so the functions never dangle.
    static const std::optional<SettingsStore> store = Bind();
    return store ? &*store : nullptr;
}

}  // namespace veneerkit::platform
