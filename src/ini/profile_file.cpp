// Parsed profile files, kept while each file keeps the version it was read at: a theme scan and a
// load look at every file again, and most have not changed since.
#include "ini/profile_file.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "ini/profile_lines.h"
#include "ini/profile_string.h"
#include "ini/reached_sections.h"
#include "platform/platform.h"

namespace veneerkit {

namespace {

constexpr std::size_t kMostFiles = 64;
constexpr std::uint64_t kMostBytes = 16u << 20;
constexpr std::uint64_t kLargestFile = 4u << 20;

// A parse of the whole file, or of its part up to the end of one section.
struct CachedFile {
    std::u16string path;
    std::optional<std::u16string> section;  // that section's name; none for the whole file
    platform::FileVersion version;
    std::shared_ptr<const ProfileDocument> document;
};

using Part = std::optional<std::u16string_view>;

std::mutex cacheMutex;
std::vector<CachedFile> cachedFiles;  // the most recently used first

bool SamePart(const CachedFile& file, Part section) {
    return file.section.has_value() == section.has_value() &&
           (!section || *file.section == *section);
}

// The parse of path at version that answers a read of it, of its part up to the end of section
// when one is given: the whole file's answers a part read too. Made the most recently used.
std::shared_ptr<const ProfileDocument> FindCurrent(const std::u16string& path, Part section,
                                                   const platform::FileVersion& version) {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    const auto found =
        std::find_if(cachedFiles.begin(), cachedFiles.end(), [&](const CachedFile& file) {
            return file.path == path && file.version == version &&
                   (!file.section || SamePart(file, section));
        });
    if (found == cachedFiles.end()) return nullptr;
    std::rotate(cachedFiles.begin(), found, found + 1);
    return cachedFiles.front().document;
}

void Forget(const std::u16string& path) {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    cachedFiles.erase(std::remove_if(cachedFiles.begin(), cachedFiles.end(),
                                     [&](const CachedFile& file) { return file.path == path; }),
                      cachedFiles.end());
}

void Keep(const std::u16string& path, Part section, const platform::FileVersion& version,
          const std::shared_ptr<const ProfileDocument>& document) {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    const auto found = std::find_if(
        cachedFiles.begin(), cachedFiles.end(),
        [&](const CachedFile& file) { return file.path == path && SamePart(file, section); });
    if (found != cachedFiles.end()) cachedFiles.erase(found);
    // Kept only when there is memory to spare: the parse is the answer either way.
    try {
        CachedFile file{path, std::nullopt, version, document};
        if (section) file.section.emplace(*section);
        cachedFiles.insert(cachedFiles.begin(), std::move(file));
    } catch (const std::bad_alloc&) {
        return;
    }
    std::uint64_t bytes = 0;
    std::size_t kept = 0;
    while (kept < cachedFiles.size() && kept < kMostFiles &&
           bytes + cachedFiles[kept].document->byteCount() <= kMostBytes)
        bytes += cachedFiles[kept++].document->byteCount();
    cachedFiles.erase(cachedFiles.begin() + static_cast<std::ptrdiff_t>(kept), cachedFiles.end());
}

// Where the first section of a name ends: at the start of the line of the header after it. The
// lines before are parsed as the whole file's are, one at a time, so that they parse alike alone.
class SectionEnd {
public:
    SectionEnd(std::u16string_view text, std::u16string_view section)
        : text_(text), section_(section), end_(text.size()) {}

    void Header(std::u16string_view name, const ProfileLinePlace&) {
        if (!inSection_) {
            inSection_ = EqualsIgnoringAsciiCase(name, section_);
            return;
        }
        std::size_t at = static_cast<std::size_t>(name.data() - text_.data());
        while (at > 0 && text_[at - 1] != u'\r' && text_[at - 1] != u'\n') --at;
        end_ = at;
        finished_ = true;
    }
    void Line(std::u16string_view, std::optional<std::u16string_view>, const ProfileLinePlace&) {}
    void Comment(std::u16string_view, const ProfileLinePlace&) {}
    void Ignored(IgnoredLineReason, const ProfileLinePlace&) {}
    bool Finished() const { return finished_; }
    std::size_t end() const { return end_; }

private:
    std::u16string_view text_;
    std::u16string_view section_;
    std::size_t end_;
    bool inSection_ = false;
    bool finished_ = false;
};

// Over the bytes, which take half the time of the text, unless they are UTF-16.
std::size_t LineFeedsOf(std::string_view bytes, const ProfileText& text) {
    if (text.encoding == ProfileEncoding::utf16LittleEndianBom ||
        text.encoding == ProfileEncoding::utf16BigEndianBom)
        return CountLineFeeds(text.text);
    return CountLineFeeds(bytes);
}

}  // namespace

std::shared_ptr<const ProfileDocument> ReadProfileFile(const std::u16string& path) {
    return ReadProfileFileWithVersion(path).document;
}

namespace {

// The parse that parse(bytes) makes of the file at path, or the one kept for the file's version
// (for section's part, when given). A folder without the file costs no open, and a file as it was
// read before no read.
template <typename Parse>
ProfileFileRead ReadKept(const std::u16string& path, Part section, Parse parse) {
    const std::optional<platform::FileVersion> version = platform::FindFileVersion(path);
    if (!version) {
        Forget(path);
        return {};
    }
    if (auto document = FindCurrent(path, section, *version))
        return {std::move(document), *version};
    platform::RegularFileRead content = platform::ReadRegularFile(path, platform::kNoSizeLimit);
    if (content.refusal) {
        Forget(path);
        return {};
    }
    ProfileFileRead read;
    read.document = parse(content.bytes);
    // A read that cannot be sure a later write would show is not kept.
    if (content.settled) read.settledVersion = content.version;
    if (content.settled && read.document->byteCount() <= kLargestFile)
        Keep(path, section, content.version, read.document);
    else
        Forget(path);
    return read;
}

}  // namespace

ProfileFileRead ReadProfileFileWithVersion(const std::u16string& path) {
    return ReadKept(path, std::nullopt, [](std::string_view bytes) {
        return std::make_shared<const ProfileDocument>(bytes);
    });
}

ProfileFileRead ReadProfileSectionWithVersion(const std::u16string& path,
                                              std::u16string_view section) {
    section = ProfileLookupName(section);
    return ReadKept(path, section, [section](std::string_view bytes) {
        ProfileText text = DecodeProfileText(bytes);
        SectionEnd end(text.text, section);
        ScanProfileLines(text.text, end);
        if (end.end() < text.text.size()) {
            // What is kept holds the part alone.
            text.text.resize(end.end());
            text.text.shrink_to_fit();
        }
        return std::make_shared<const ProfileDocument>(std::move(text), bytes.size());
    });
}

ProfileTextRead ReadProfileText(const std::u16string& path) {
    platform::RegularFileRead content = platform::ReadRegularFile(path, platform::kNoSizeLimit);
    if (content.refusal) return {};
    ProfileTextRead read;
    read.text = DecodeProfileText(content.bytes);
    read.lineFeeds = LineFeedsOf(content.bytes, *read.text);
    std::string().swap(content.bytes);
    if (content.settled) read.settledVersion = content.version;
    return read;
}

}  // namespace veneerkit
