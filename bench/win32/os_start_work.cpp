/*
 * Loads the store DLL from the folder of the module that holds InitializeLibrary, and counts a
 * folder's entries with a file search. The DLL stays loaded, since its handle is dropped.
 */
#include "os_start_work.h"

#include <windows.h>

#include "veneerkit/veneerkit.h"

namespace veneerkit::bench {

bool LoadStoreLibraryBesideVeneerkit() {
    HMODULE veneerkit = nullptr;
    // The function's address stands in for a module name, and the unchanged reference count means
    // no FreeLibrary is owed.
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(&InitializeLibrary), &veneerkit))
        return false;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(veneerkit, path, MAX_PATH);
    // A path too long for the buffer is cut and reported as MAX_PATH, so that length counts as
    // failure.
    if (length == 0 || length == MAX_PATH) return false;
    std::wstring store(path, length);
    store.replace(store.find_last_of(L"\\/") + 1, std::wstring::npos, L"Orvexa.dll");
    // The store's own dependencies are looked for in its folder and System32.
    return LoadLibraryExW(store.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32) !=
           nullptr;
}

std::size_t CountFolderEntries(const std::u16string& folder) {
    const std::u16string pattern = folder + u"\\*";
    WIN32_FIND_DATAW entry;
    const HANDLE search =
        FindFirstFileExW(reinterpret_cast<const wchar_t*>(pattern.c_str()), FindExInfoBasic, &entry,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return 0;
    std::size_t count = 0;
    // FindFirstFileExW has already delivered one entry, so counting comes before the next fetch;
    // "." and ".." count when listed.
    do ++count;
    while (FindNextFileW(search, &entry));
    FindClose(search);
    return count;
}

}  // namespace veneerkit::bench
