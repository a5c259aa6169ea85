#include <windows.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32/long_path.h"
#include "platform/win32/module_file_name.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

constexpr char16_t kStoreLibrary[] = u"Orvexa.dll";

// The folder that holds this library, where an installation keeps the store library too.
std::u16string OwnFolder() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&BindSettingsStore), &self))
        return {};
    const std::u16string path = ModuleFileName(self);
    const auto slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// Never the current folder or the PATH: only beside this library, beside the host, and the
// system folders, so that no planted DLL is loaded.
HMODULE LoadStoreLibrary() {
    const std::u16string own = OwnFolder();
    if (!own.empty()) {
        // The long-path form only where the ordinary one cannot reach, as not every Windows
        // loader takes it.
        const std::u16string ordinary = own + kStoreLibrary;
        const std::wstring path = ordinary.size() < MAX_PATH
                                      ? std::wstring(ordinary.begin(), ordinary.end())
                                      : LongPathForm(ordinary);
        if (HMODULE library =
                LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32))
            return library;
    }
    return LoadLibraryExW(reinterpret_cast<const wchar_t*>(kStoreLibrary), nullptr,
                          LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <typename F>
bool Resolve(HMODULE library, WORD ordinal, F& function) {
    function = reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
    return function != nullptr;
}

std::optional<SettingsStore> Bind() {
    UniqueModule library(LoadStoreLibrary());
    if (!library) return std::nullopt;
    SettingsStore store{};
    bool bound = true;
#define ORVEXA_EXPORT(ordinal, name) bound = bound && Resolve(library.get(), ordinal, store.name);
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
    if (!bound) return std::nullopt;
    // Kept loaded for the rest of the process, so the bound functions never dangle.
    static_cast<void>(library.release());
    return store;
}

}  // namespace

const SettingsStore* BindSettingsStore() {
    static const std::optional<SettingsStore> store = Bind();
    return store ? &*store : nullptr;
}

}  // namespace veneerkit::platform
