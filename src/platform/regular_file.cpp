#include "platform/regular_file.h"

#include <algorithm>
#include <utility>

#include "platform/opened_file.h"

namespace veneerkit::platform {

namespace {

// A file rewritten without pause could keep every read from seeing one version; it then counts as
// unreadable rather than give a mix.
constexpr int kAttempts = 16;

// What one read asks for at most, which every backend's call can count.
constexpr std::size_t kMostPerRead = 1u << 30;

RegularFileRead Refused(ReadRefusal reason, std::error_code error = {}) {
    RegularFileRead read;
    read.refusal = reason;
    read.error = error;
    return read;
}

// Everything from the read position to the end, up to one byte past limit, so that a file that
// grew beyond it shows. One byte more than the file holds: a read that comes back short has met
// the end, which spares the call that would confirm it (a short read for any other reason shows
// as a size that does not match, and the file is read again).
std::optional<ReadRefusal> ReadToEnd(OpenedFile& file, std::string& bytes, std::uint64_t expected,
                                     std::uint64_t limit) {
    const std::uint64_t most = limit == kNoSizeLimit ? limit : limit + 1;
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= most) return ReadRefusal::tooLarge;
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(filled + 65536, most)));
        }
        const std::size_t asked = std::min<std::size_t>(bytes.size() - filled, kMostPerRead);
        std::size_t count = 0;
        if (!file.Read(bytes.data() + filled, asked, count)) return ReadRefusal::readError;
        filled += count;
        if (count < asked) break;
    }
    if (filled > limit) return ReadRefusal::tooLarge;
    bytes.resize(filled);
    return std::nullopt;
}

RegularFileRead Read(const NativeName& name, std::uint64_t limit) {
    // Writers may go on: a read that overlapped a write is noticed and made again.
    OpenedFile file(name);
    if (file.refusal()) return *file.refusal();
    FileVersion before;
    if (!file.Version(before)) return Refused(ReadRefusal::readError, OpenedFile::LastError());
    if (before.size > limit) return Refused(ReadRefusal::tooLarge);
    RegularFileRead read;
    std::string earlier;
    for (int attempt = 1;; ++attempt) {
        if (attempt > 1 && !file.Rewind())
            return Refused(ReadRefusal::readError, OpenedFile::LastError());
        if (const auto refused = ReadToEnd(file, read.bytes, before.size, limit))
            return *refused == ReadRefusal::readError ? Refused(*refused, OpenedFile::LastError())
                                                      : Refused(*refused);
        FileVersion after;
        if (!file.Version(after)) return Refused(ReadRefusal::readError, OpenedFile::LastError());
        const bool unchanged = before == after && read.bytes.size() == after.size;
        // A rewrite within the stamps' tick does not show in them; two reads alike then stand for
        // one version.
        read.settled = IsSettled(after);
        if (unchanged && (read.settled || read.bytes == earlier)) {
            read.version = after;
            return read;
        }
        if (attempt == kAttempts)
            return Refused(ReadRefusal::readError,
                           std::make_error_code(std::errc::device_or_resource_busy));
        before = after;
        earlier.swap(read.bytes);
    }
}

}  // namespace

RegularFileRead Refusal(ReadRefusal reason, EntryKind kind, std::error_code error) {
    RegularFileRead refused = Refused(reason, error);
    refused.kind = kind;
    return refused;
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit) {
    return Read(NativeFileName(path), limit);
}

RegularFileRead ReadRegularFile(const std::u16string& path, std::uint64_t limit) {
    return Read(NativeFileName(path), limit);
}

}  // namespace veneerkit::platform
