#include "skin/shared_tables.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

namespace veneerkit {

namespace {

struct SharedTable {
    std::u16string path;
    platform::FileVersion version;
    WeakSkinTable table;
};

std::mutex sharedMutex;
// As many as there are tables alive: an entry goes once its table has no holder left.
std::vector<SharedTable> sharedTables;

void ForgetUnheld() {
    sharedTables.erase(
        std::remove_if(sharedTables.begin(), sharedTables.end(),
                       [](const SharedTable& shared) { return !shared.table.held(); }),
        sharedTables.end());
}

}  // namespace

std::optional<SkinTable> FindSharedTable(const std::u16string& path,
                                         const platform::FileVersion& version) {
    const std::lock_guard<std::mutex> lock(sharedMutex);
    // Two loads that built one file at once left an entry each; either may still be held.
    for (const SharedTable& shared : sharedTables) {
        if (!(shared.version == version) || shared.path != path) continue;
        if (std::optional<SkinTable> table = shared.table.Lock()) return table;
    }
    return std::nullopt;
}

void ShareTable(const std::u16string& path, const platform::FileVersion& version,
                const SkinTable& table) {
    const std::lock_guard<std::mutex> lock(sharedMutex);
    ForgetUnheld();
    // Sharing saves work; a load that cannot record its table has lost nothing.
    try {
        sharedTables.push_back(SharedTable{path, version, WeakSkinTable(table)});
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace veneerkit
