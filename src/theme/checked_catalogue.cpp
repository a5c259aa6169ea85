/*
 * Holds one catalogue behind a mutex and answers later lookups from it while the versions recorded
 * in it still match. A lookup takes the shared pointer under the lock but compares versions after
 * releasing it, so its file queries hold up no other thread.
 */
#include "theme/checked_catalogue.h"

#include <memory>
#include <mutex>
#include <new>

namespace veneerkit {

namespace {

std::mutex catalogueMutex;
std::shared_ptr<const CheckedCatalogue> keptCatalogue;

std::shared_ptr<const CheckedCatalogue> Kept() {
    const std::lock_guard<std::mutex> lock(catalogueMutex);
    return keptCatalogue;
}

bool SameVersion(const std::optional<platform::FileVersion>& a,
                 const std::optional<platform::FileVersion>& b) {
    // Two absent versions match: a marker that was missing at the scan must still be missing.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

std::optional<ThemeEntries> FindCheckedCatalogue(const std::u16string& skinsFolder) {
    const std::shared_ptr<const CheckedCatalogue> kept = Kept();
    if (!kept || kept->skinsFolder != skinsFolder) return std::nullopt;
    const auto folderVersion = platform::FindFolderVersion(skinsFolder);
    if (!SameVersion(folderVersion, kept->folderVersion)) return std::nullopt;
    for (const auto& [marker, version] : kept->markers) {
        if (!SameVersion(platform::FindFileVersion(marker), version)) return std::nullopt;
    }
    return kept->themes;
}

void KeepCheckedCatalogue(std::optional<CheckedCatalogue> catalogue) {
    std::shared_ptr<const CheckedCatalogue> kept;
    // Kept only when there is memory to spare: the scan's answer stands either way.
    try {
        if (catalogue) kept = std::make_shared<const CheckedCatalogue>(std::move(*catalogue));
    } catch (const std::bad_alloc&) {
    }
    const std::lock_guard<std::mutex> lock(catalogueMutex);
    // Null after a failed allocation too, which drops the older catalogue; a lookup already
    // comparing it holds its own reference.
    keptCatalogue = std::move(kept);
}

}  // namespace veneerkit
