#include "store_file.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "error_codes.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include "platform/os_error.h"
#include "platform/regular_file.h"
#include "platform/settings_folder.h"
#include "store_format.h"
#include "temporary_name.h"

namespace orvexa {

namespace {

namespace platform = veneerkit::platform;
using platform::EntryVersion;
using platform::LockMode;

int32_t ErrorCode(const std::error_code& error) {
    return platform::WindowsErrorCode(error, kRegistryIoFailed);
}

// The folder of the user's store: ORVEXA_HOME when set, else %APPDATA%\Orvexa on Windows and
// $XDG_CONFIG_HOME/orvexa or ~/.config/orvexa elsewhere; none when no such folder can be named.
std::optional<std::filesystem::path> StoreFolder() {
    if (auto home = platform::EnvironmentFolder("ORVEXA_HOME")) return home;
    return platform::ApplicationSettingsFolder("Orvexa");
}

// The whole file, through links; 2 (or 3) when it or its folder does not exist, 222 when it is
// not a regular file (a folder, device or pipe, which is never waited on), 223 when it holds more
// than maxBytes.
int32_t ReadStoreFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes) {
    platform::RegularFileRead read = platform::ReadRegularFile(file, maxBytes);
    bytes = std::move(read.bytes);
    if (!read.refusal) return kSuccess;
    bytes.clear();
    switch (*read.refusal) {
        case platform::ReadRefusal::notRegularFile:
            return kBadFileType;
        case platform::ReadRefusal::tooLarge:
            return kFileTooLarge;
        default:
            return ErrorCode(read.error);
    }
}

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
        const int32_t error =
            ErrorCode(platform::MoveFileAside(folder / kStoreName, folder / name));
        if (error != kAlreadyExists) return error;
    }
    return kAlreadyExists;
}

// The folder and its store file as a read found them. Every write replaces the store file
// through a rename in the folder, which changes the folder's version, and an edit in place
// changes the file's: while neither has changed, the store holds what that read found.
struct StoreVersion {
    EntryVersion folder;
    EntryVersion file;

    bool operator==(const StoreVersion& other) const {
        return folder == other.folder && file == other.file;
    }
};

std::optional<StoreVersion> FindStoreVersion(const std::filesystem::path& folder) {
    const auto folderVersion = platform::FindEntryVersion(folder);
    if (!folderVersion || !folderVersion->isFolder) return std::nullopt;
    const auto fileVersion = platform::FindEntryVersion(folder / kStoreName);
    if (!fileVersion || fileVersion->isFolder) return std::nullopt;
    return StoreVersion{*folderVersion, *fileVersion};
}

bool IsSettled(const EntryVersion& entry) {
    return entry.exists && platform::IsSettled(entry.version);
}

// Whether a later change could not fall into the tick of the last one and so go unseen.
bool IsSettled(const StoreVersion& version) {
    return IsSettled(version.folder) && (!version.file.exists || IsSettled(version.file));
}

// The bytes of the last read whose store stayed settled through it, so that a host that asks for
// one value again and again opens no file while the store stays as it was. Held in place, not on
// the heap: the library stays loaded as long as whoever bound it, and keeps nothing allocated
// between calls. A store or folder name too long for it is simply read every time.
constexpr std::size_t kKnownFolderUnits = 1024;
constexpr std::size_t kKnownStoreBytes = 16384;

using FolderName = std::filesystem::path::string_type;
using FolderUnit = FolderName::value_type;

struct KnownStore {
    bool valid = false;
    StoreVersion version;
    std::size_t folderUnits = 0;
    FolderUnit folder[kKnownFolderUnits];
    std::size_t byteCount = 0;  // 0 for a store that is missing
    char bytes[kKnownStoreBytes];

    std::basic_string_view<FolderUnit> folderName() const { return {folder, folderUnits}; }
};

std::mutex knownMutex;
KnownStore known;

bool ReadKnownStore(const std::filesystem::path& folder, const StoreVersion& version,
                    std::string& bytes) {
    const std::lock_guard<std::mutex> lock(knownMutex);
    if (!known.valid || !(known.version == version) || known.folderName() != folder.native())
        return false;
    bytes.assign(known.bytes, known.byteCount);
    return true;
}

void Remember(const std::filesystem::path& folder, const StoreVersion& version,
              const std::string& bytes) {
    const std::lock_guard<std::mutex> lock(knownMutex);
    const FolderName& name = folder.native();
    known.valid = name.size() <= kKnownFolderUnits && bytes.size() <= kKnownStoreBytes;
    if (!known.valid) return;
    known.version = version;
    known.folderUnits = name.copy(known.folder, kKnownFolderUnits);
    known.byteCount = bytes.copy(known.bytes, kKnownStoreBytes);
}

void Forget() {
    const std::lock_guard<std::mutex> lock(knownMutex);
    known.valid = false;
}

// The store file's bytes under the shared lock, which keeps a reader out of the moment when a
// writer has moved a damaged file aside and not yet renamed the new one in. Where no lock file can
// be made (a folder that is missing or read-only) nobody is writing, and whole-file replacement
// keeps the read consistent anyway. Empty bytes for a missing store or anything but a file.
// before is the version found just ahead of the read; the bytes are kept when it still holds after.
int32_t ReadStoreBytes(const std::filesystem::path& folder,
                       const std::optional<StoreVersion>& before, std::string& bytes) {
    const platform::FileLock lock(folder / kLockName, LockMode::Shared);
    const int32_t error = ReadStoreFile(folder / kStoreName, kMaxStoreFileBytes, bytes);
    if (IsAbsent(error) || IsNoStoreFile(error))
        bytes.clear();
    else if (error != kSuccess)
        return error;
    const std::optional<StoreVersion> after = FindStoreVersion(folder);
    if (before && after && *before == *after && IsSettled(*after))
        Remember(folder, *after, bytes);
    else
        Forget();
    return kSuccess;
}

}  // namespace

int32_t ReadStore(StoreTree& tree) {
    tree = StoreTree{};
    const auto folder = StoreFolder();
    if (!folder) return kSuccess;
    std::string bytes;
    const std::optional<StoreVersion> version = FindStoreVersion(*folder);
    if (!version || !ReadKnownStore(*folder, *version, bytes)) {
        if (const int32_t error = ReadStoreBytes(*folder, version, bytes)) return error;
    }
    if (bytes.empty()) return kSuccess;
    if (auto decoded = DecodeStore(bytes)) tree = std::move(*decoded);
    return kSuccess;
}

int32_t UpdateStore(const std::function<int32_t(StoreTree& tree, bool& changed)>& change) {
    const auto folder = StoreFolder();
    if (!folder) return kPathNotFound;
    if (const int32_t error = ErrorCode(platform::MakeFolders(*folder))) return error;
    const platform::FileLock lock(*folder / kLockName, LockMode::Exclusive);
    if (const int32_t error = ErrorCode(lock.error())) return error;
    // What this write leaves is read afresh, whatever the versions say.
    Forget();

    std::string bytes;
    const int32_t readError = ReadStoreFile(*folder / kStoreName, kMaxStoreFileBytes, bytes);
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
    // Only the holder of the exclusive lock writes temporary files, so under that lock every one
    // there was left by a writer that died.
    platform::RemoveFilesMatching(*folder, IsTemporaryName);
    if (damaged) {
        if (const int32_t error = KeepDamagedFile(*folder)) return error;
    }
    return ErrorCode(
        platform::ReplaceFileAtomically(*folder / kStoreName, encoded, NewTemporaryName));
}

}  // namespace orvexa
