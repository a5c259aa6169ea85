#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/win32/long_path.h"
#include "platform/win32/module_file_name.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/version_string.h"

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

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    const auto lower = [](char16_t unit) {
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](auto x, auto y) { return lower(x) == lower(y); });
}

// The store names itself in its version resource; another DLL of its file name, even one with
// the same ordinals, does not.
bool IsStore(HMODULE library) {
    const std::optional<std::u16string> name = VersionString(library, u"OriginalFilename");
    return name && SameNameIgnoringCase(*name, kStoreLibrary);
}

// Never the current folder or the PATH: beside this library, then beside the host and in the
// system folders, so that no planted DLL is loaded.
UniqueModule LoadStoreLibrary(bool besideThisLibrary) {
    if (!besideThisLibrary)
        return UniqueModule(
            LoadLibraryExW(reinterpret_cast<const wchar_t*>(kStoreLibrary), nullptr,
                           LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
    const std::u16string own = OwnFolder();
    if (own.empty()) return UniqueModule();
    // The long-path form only where the ordinary one cannot reach, as not every Windows loader
    // takes it.
    const std::u16string ordinary = own + kStoreLibrary;
    const std::wstring path = ordinary.size() < MAX_PATH
                                  ? std::wstring(ordinary.begin(), ordinary.end())
                                  : LongPathForm(ordinary);
    return UniqueModule(LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
}

template <typename F>
bool Resolve(HMODULE library, WORD ordinal, F& function) {
    function = reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
    return function != nullptr;
}

std::optional<SettingsStore> BindCalls(HMODULE library) {
    if (!IsStore(library)) return std::nullopt;
    SettingsStore store{};
    bool bound = true;
#define ORVEXA_EXPORT(ordinal, name) bound = bound && Resolve(library, ordinal, store.name);
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
    if (!bound) return std::nullopt;
    return store;
}

std::optional<SettingsStore> Bind() {
    for (const bool besideThisLibrary : {true, false}) {
        UniqueModule library = LoadStoreLibrary(besideThisLibrary);
        if (!library) continue;
        if (auto store = BindCalls(library.get())) {
            // Kept loaded for the rest of the process, so the bound functions never dangle.
            static_cast<void>(library.release());
            return store;
        }
    }
    return std::nullopt;
}

}  // namespace

const SettingsStore* BindSettingsStore() {
    static const std::optional<SettingsStore> store = Bind();
    return store ? &*store : nullptr;
}

}  // namespace veneerkit::platform
