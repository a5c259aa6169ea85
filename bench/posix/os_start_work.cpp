/*
 * Loads the store library from the folder of the binary that holds InitializeLibrary, and counts a
 * folder's entries with opendir and readdir. The functions share no state, and the library stays
 * loaded, since its handle is dropped.
 */
#include "os_start_work.h"

#include <dirent.h>
#include <dlfcn.h>

#include "platform/utf8_text.h"
#include "veneerkit/veneerkit.h"

namespace veneerkit::bench {

bool LoadStoreLibraryBesideVeneerkit() {
    Dl_info veneerkit{};
    if (dladdr(reinterpret_cast<void*>(&InitializeLibrary), &veneerkit) == 0 ||
        veneerkit.dli_fname == nullptr)
        return false;
    std::string store = veneerkit.dli_fname;
    // Keeps everything up to the last slash, so "/opt/lib/a.so" leaves "/opt/lib/"; with no slash,
    // npos + 1 wraps to 0 and the whole name is replaced.
    store.replace(store.find_last_of('/') + 1, std::string::npos, VENEERKIT_STORE_LIBRARY);
    return dlopen(store.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
}

std::size_t CountFolderEntries(const std::u16string& folder) {
    DIR* const listing = opendir(platform::EncodeUtf8(folder).c_str());
    if (listing == nullptr) return 0;
    std::size_t count = 0;
    while (readdir(listing) != nullptr) ++count;
    closedir(listing);
    return count;
}

}  // namespace veneerkit::bench
