/*
 * Holds one handle from the platform's loader from construction to destruction and looks up
 * exports through it. A failed load does not throw: the handle stays null, which loaded() reports.
 */
#include "loaded_library.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace veneerkit::test {

LoadedLibrary::LoadedLibrary(const std::string& path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    // RTLD_NOW makes an unresolved symbol fail the load here instead of a later call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

LoadedLibrary::~LoadedLibrary() {
    if (handle_ == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* LoadedLibrary::symbol(const char* name) const {
    // Without a library the lookup gives null and no test failure; just a missing export in a
    // loaded library fails the test.
    if (handle_ == nullptr) return nullptr;
#if defined(_WIN32)
    void* found = reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    void* found = dlsym(handle_, name);
#endif
    EXPECT_NE(found, nullptr) << "missing export " << name;
    return found;
}

}  // namespace veneerkit::test
