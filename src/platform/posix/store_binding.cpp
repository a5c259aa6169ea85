#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "native_text.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

// By its SONAME, which the runtime package ships; the unversioned name is for linking only. The
// store names itself so too, which is how it is told from another library of that file name.
constexpr const char* kStoreLibrary = VENEERKIT_STORE_LIBRARY;

// A text of a loaded object's dynamic section (its SONAME, its run path), empty when it has none.
std::string DynamicText(const link_map& object, ElfW(Sxword) tag) {
    ElfW(Addr) strings = 0;
    const ElfW(Dyn)* wanted = nullptr;
    for (const ElfW(Dyn)* entry = object.l_ld; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
        if (entry->d_tag == tag && wanted == nullptr) wanted = entry;
    }
    if (strings == 0 || wanted == nullptr) return {};
    // glibc relocates the table's address in place where the section is writable; other loaders
    // leave it relative to the object, below the address the object is loaded at.
    if (strings < object.l_addr) strings += object.l_addr;
    return reinterpret_cast<const char*>(strings + wanted->d_un.d_val);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where the store may be: beside the object that holds this code (the library, or a program that
// links the core itself), then in that object's own run path. For the library never
// LD_LIBRARY_PATH or the system's folders, where another installation's store may lie; a program
// that holds the core is installed with the system's store, and may find it by the usual search.
std::vector<std::string> StoreCandidates() {
    Dl_info self{};
    link_map* object = nullptr;
    if (dladdr1(reinterpret_cast<void*>(&BindSettingsStore), &self,
                reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP) == 0 ||
        object == nullptr)
        return {};
    // The program's own entry has no name; its file is the executable.
    const bool program = object->l_name[0] == '\0';
    std::string origin = program ? FolderOf(ToNativePath(ExecutablePath()).value_or(std::string()))
                                 : FolderOf(object->l_name);
    if (origin.empty()) return {};
    std::vector<std::string> candidates{origin + kStoreLibrary};
    origin.pop_back();
    std::string runPath = DynamicText(*object, DT_RUNPATH);
    if (runPath.empty()) runPath = DynamicText(*object, DT_RPATH);
    std::size_t start = 0;
    while (start <= runPath.size()) {
        const std::size_t end = std::min(runPath.find(':', start), runPath.size());
        std::string folder = runPath.substr(start, end - start);
        start = end + 1;
        ReplaceAll(folder, "${ORIGIN}", origin);
        ReplaceAll(folder, "$ORIGIN", origin);
        // An empty entry means the current folder, and $LIB or $PLATFORM a guess: neither is taken.
        if (folder.empty() || folder.find('$') != std::string::npos) continue;
        candidates.push_back(folder + "/" + kStoreLibrary);
    }
    if (program) candidates.emplace_back(kStoreLibrary);
    return candidates;
}

template <typename F>
bool Resolve(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// The store's calls from library, when it is the store: named so and holding every call.
std::optional<SettingsStore> BindCalls(void* library) {
    link_map* object = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &object) != 0 || object == nullptr ||
        DynamicText(*object, DT_SONAME) != kStoreLibrary)
        return std::nullopt;
    SettingsStore store{};
    bool bound = true;
#define ORVEXA_EXPORT(ordinal, name) bound = bound && Resolve(library, #name, store.name);
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
    if (!bound) return std::nullopt;
    return store;
}

std::optional<SettingsStore> Bind() {
    for (const std::string& candidate : StoreCandidates()) {
        void* library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) continue;
        if (auto store = BindCalls(library)) return store;
        dlclose(library);
    }
    return std::nullopt;
}

}  // namespace

const SettingsStore* BindSettingsStore() {
    // The store library stays loaded until the process ends, so the functions never dangle.
    static const std::optional<SettingsStore> store = Bind();
    return store ? &*store : nullptr;
}

}  // namespace veneerkit::platform
