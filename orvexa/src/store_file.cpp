#include "store_file.h"

#include <chrono>
#include <string>

#include "error_codes.h"
#include "store_format.h"
#include "store_system.h"

namespace orvexa {

namespace {

constexpr const char* kStoreName = "store.orvexa";
constexpr const char* kLockName = "store.lock";

bool IsAbsent(int32_t error) {
    return error == kFileNotFound || error == kPathNotFound;
}

// Something at the store's name that is no store: read as a damaged store, kept aside likewise.
bool IsNoStoreFile(int32_t error) {
    return error == kBadFileType || error == kFileTooLarge;
}

int32_t KeepDamagedFile(const std::filesystem::path& folder) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string stem = "store.corrupt-" + std::to_string(seconds);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        const int32_t error = MoveAside(folder / kStoreName, folder / name);
        if (error != kAlreadyExists) return error;
    }
    return kAlreadyExists;
}

}  // namespace

int32_t ReadStore(StoreTree& tree) {
    tree = StoreTree{};
    const auto folder = StoreFolder();
    if (!folder) return kSuccess;
    // The shared lock keeps a reader out of the moment when a writer has moved a damaged file aside
    // and not yet renamed the new one in. Where no lock file can be made (a folder that is missing
    // or read-only) nobody is writing, and whole-file replacement keeps the read consistent anyway.
    const StoreLock lock(*folder / kLockName, LockMode::Shared);
    std::string bytes;
    const int32_t error = ReadWholeFile(*folder / kStoreName, kMaxStoreFileBytes, bytes);
    if (IsAbsent(error) || IsNoStoreFile(error)) return kSuccess;
    if (error != kSuccess) return error;
    if (auto decoded = DecodeStore(bytes)) tree = std::move(*decoded);
    return kSuccess;
}

int32_t UpdateStore(const std::function<int32_t(StoreTree& tree, bool& changed)>& change) {
    const auto folder = StoreFolder();
    if (!folder) return kPathNotFound;
    if (const int32_t error = MakeFolders(*folder)) return error;
    const StoreLock lock(*folder / kLockName, LockMode::Exclusive);
    if (lock.error() != kSuccess) return lock.error();

    std::string bytes;
    const int32_t readError = ReadWholeFile(*folder / kStoreName, kMaxStoreFileBytes, bytes);
    if (readError != kSuccess && !IsAbsent(readError) && !IsNoStoreFile(readError))
        return readError;
    StoreTree tree;
    bool damaged = IsNoStoreFile(readError);
    if (readError == kSuccess) {
        if (auto decoded = DecodeStore(bytes))
            tree = std::move(*decoded);
        else
            damaged = true;
    }

    bool changed = false;
    if (const int32_t error = change(tree, changed); error != kSuccess || !changed) return error;
    const std::string encoded = EncodeStore(tree);
    if (encoded.size() > kMaxStoreFileBytes) return kFileTooLarge;
    RemoveLeftTemporaries(*folder);
    if (damaged) {
        if (const int32_t error = KeepDamagedFile(*folder)) return error;
    }
    return ReplaceFileAtomically(*folder / kStoreName, encoded);
}

}  // namespace orvexa
