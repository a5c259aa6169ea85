// The OS's own calls for the work of a host start that no exact answer can skip, with nothing
// parsed: the floor under a start. LoadLibraryExW and FindFirstFileExW on Windows, dlopen and
// readdir on POSIX.
#pragma once

#include <cstddef>
#include <string>

namespace veneerkit::bench {

// Loads the store library from the folder of the library that exports InitializeLibrary and
// keeps it loaded; false when it cannot be loaded.
bool LoadStoreLibraryBesideVeneerkit();

// How many entries the folder lists, its own "." and ".." included; 0 when it cannot be listed.
std::size_t CountFolderEntries(const std::u16string& folder);

}  // namespace veneerkit::bench
