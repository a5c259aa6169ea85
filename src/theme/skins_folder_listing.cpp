#include "theme/skins_folder_listing.h"

#include <mutex>
#include <new>
#include <optional>

#include "platform/platform.h"

namespace veneerkit {

namespace {

struct Listing {
    std::u16string folder;
    platform::FileVersion version;
    std::shared_ptr<const std::vector<std::u16string>> names;
};

std::mutex listingMutex;
std::optional<Listing> lastListing;

void Keep(const std::u16string& folder, const platform::FileVersion& version,
          const std::shared_ptr<const std::vector<std::u16string>>& names) {
    const std::lock_guard<std::mutex> lock(listingMutex);
    lastListing.reset();
    // Kept only when there is memory to spare: the names are the answer either way.
    try {
        lastListing = Listing{folder, version, names};
    } catch (const std::bad_alloc&) {
    }
}

void Forget() {
    const std::lock_guard<std::mutex> lock(listingMutex);
    lastListing.reset();
}

}  // namespace

std::shared_ptr<const std::vector<std::u16string>> ListSkinsFolder(const std::u16string& folder,
                                                                   KeptListing kept) {
    const std::optional<platform::FileVersion> before = platform::FindFolderVersion(folder);
    if (before && kept == KeptListing::whileUnchanged) {
        const std::lock_guard<std::mutex> lock(listingMutex);
        if (lastListing && lastListing->folder == folder && lastListing->version == *before)
            return lastListing->names;
    }
    auto listed = platform::ListFolder(folder);
    if (!listed) {
        Forget();
        return nullptr;
    }
    auto names = std::make_shared<const std::vector<std::u16string>>(std::move(*listed));
    // A change during the search, or one that could still fall into the tick of the last, would
    // not show in the version: such a listing is not kept.
    const std::optional<platform::FileVersion> after = platform::FindFolderVersion(folder);
    if (before && after && *before == *after && platform::IsSettled(*after))
        Keep(folder, *after, names);
    else
        Forget();
    return names;
}

}  // namespace veneerkit
