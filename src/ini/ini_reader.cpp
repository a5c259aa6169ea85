#include "ini/ini_reader.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/platform.h"

namespace veneerkit {

namespace {

constexpr std::uint32_t kEntriesFirstCapacity = 0x7FFF;
constexpr std::uint32_t kNamesCapacityForHugeFiles = 20480;
constexpr std::uint32_t kValueCapacity = 260;
constexpr std::uint32_t kGrowthStep = 0x100000;

constexpr auto kIsEntryBlank = [](char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
};
constexpr auto kIsSpace = [](char16_t unit) { return unit == u' '; };

template <typename IsTrimmed>
std::u16string_view Trimmed(std::u16string_view text, IsTrimmed isTrimmed) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Lists reused for read after read overwrite their strings in place rather than building new
// ones, so they stop allocating once they are long enough.
void Overwrite(std::u16string& text, std::u16string_view with) {
    // Cheaper than assign, which must allow for the source lying inside the string.
    text.clear();
    text.append(with);
}

void Put(std::vector<std::u16string>& names, std::size_t index, std::u16string_view name) {
    if (index == names.size()) names.emplace_back(name);
    else Overwrite(names[index], name);
}

void Put(std::vector<IniEntry>& entries, std::size_t index, std::u16string_view key, std::u16string_view value) {
    if (index == entries.size()) {
        entries.emplace_back(key, value);
    } else {
        Overwrite(entries[index].first, key);
        Overwrite(entries[index].second, value);
    }
}

}  // namespace

std::uint32_t GrownCapacity(std::uint32_t capacity) {
    if (capacity < kGrowthStep) return capacity == 0 ? 2 : capacity * 2;
    if (capacity > std::numeric_limits<std::uint32_t>::max() - kGrowthStep) return 0;
    return capacity + kGrowthStep;
}

void IniReader::TakeSnapshot(const std::u16string& path) {
    // The old content goes first, so that two large files are never held at once.
    snapshot_ = platform::ProfileSnapshot();
    hasSnapshot_ = false;
    snapshotPath_ = path;
    snapshot_ = platform::ReadProfileFile(path);
    hasSnapshot_ = true;
}

const platform::ProfileSnapshot& IniReader::SnapshotOf(const std::u16string& path) {
    if (!hasSnapshot_ || snapshotPath_ != path) TakeSnapshot(path);
    return snapshot_;
}

template <typename Read>
bool IniReader::ReadGrowing(std::uint32_t capacity, Read read, std::uint32_t& delivered) {
    for (;;) {
        // Running out of memory here is no answer about the file: it goes to the caller, so
        // that a load is not taken for a file without sections.
        if (bufferCapacity_ < capacity) {
            buffer_.reset();
            bufferCapacity_ = 0;
            buffer_.reset(new char16_t[capacity]);
            bufferCapacity_ = capacity;
        }
        const std::uint32_t result = read(buffer_.get(), capacity);
        // The profile functions answer capacity - 2 when the buffer was too small (even on an
        // exact fit).
        if (capacity < 2 || result != capacity - 2) {
            delivered = std::min(result, capacity);
            return true;
        }
        capacity = GrownCapacity(capacity);
        if (capacity == 0) return false;
    }
}

int IniReader::ReadSectionNames(const std::u16string& path, std::vector<std::u16string>& names) {
    TakeSnapshot(path);
    return ReadSectionNames(snapshot_, names);
}

std::size_t IniReader::ReadSectionEntries(const std::u16string& section, const std::u16string& path,
                                          std::vector<IniEntry>& entries) {
    return ReadSectionEntries(section, SnapshotOf(path), entries);
}

const std::u16string& IniReader::ReadValue(const std::u16string& key, const std::u16string& section,
                                           const std::u16string& path) {
    return ReadValue(key, section, SnapshotOf(path));
}

int IniReader::ReadSectionNames(const platform::ProfileSnapshot& file, std::vector<std::u16string>& names) {
    if (!file.exists()) {
        names.clear();
        return 0;
    }
    const std::uint64_t size = file.byteCount();
    std::uint32_t capacity = size > std::numeric_limits<std::uint32_t>::max()
                                 ? kNamesCapacityForHugeFiles
                                 : static_cast<std::uint32_t>(size / 2);
    // Below 2 units the truncation answer cannot be told apart; start where growth works.
    capacity = std::max<std::uint32_t>(capacity, 2);
    std::uint32_t delivered = 0;
    const auto read = [&file](char16_t* buffer, std::uint32_t n) { return file.SectionNames(buffer, n); };
    std::size_t count = 0;
    if (ReadGrowing(capacity, read, delivered)) {
        std::u16string_view list(buffer_.get(), delivered);
        while (!list.empty()) {
            const auto end = std::min(list.find(u'\0'), list.size());
            if (end == 0) break;
            Put(names, count++, list.substr(0, end));
            list.remove_prefix(std::min(end + 1, list.size()));
        }
    }
    names.erase(names.begin() + static_cast<std::ptrdiff_t>(count), names.end());
    return count == 0 ? 0 : 1;
}

std::size_t IniReader::ReadSectionEntries(const std::u16string& section, const platform::ProfileSnapshot& file,
                                          std::vector<IniEntry>& entries) {
    std::uint32_t delivered = 0;
    const auto read = [&section, &file](char16_t* buffer, std::uint32_t n) { return file.Section(section, buffer, n); };
    if (!ReadGrowing(kEntriesFirstCapacity, read, delivered)) delivered = 0;
    const char16_t* const text = buffer_.get();
    std::size_t count = 0;
    std::size_t position = 0;
    while (position < delivered) {
        // One pass over the line: the first "=" splits key from value (a later "=" belongs to the
        // value), and a ";" drops the rest of the line.
        const std::size_t begin = position;
        std::size_t equals = std::u16string_view::npos;
        std::size_t end = begin;
        for (; end < delivered && text[end] != u'\0' && text[end] != u';'; ++end) {
            if (text[end] == u'=' && equals == std::u16string_view::npos) equals = end;
        }
        position = end;
        while (position < delivered && text[position] != u'\0') ++position;
        ++position;
        const std::u16string_view line(text + begin, end - begin);
        const std::u16string_view key =
            equals == std::u16string_view::npos ? line : line.substr(0, equals - begin);
        const std::u16string_view value =
            equals == std::u16string_view::npos ? std::u16string_view() : line.substr(equals - begin + 1);
        Put(entries, count++, Trimmed(key, kIsEntryBlank), Trimmed(value, kIsEntryBlank));
    }
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(count), entries.end());
    return count;
}

const std::u16string& IniReader::ReadValue(const std::u16string& key, const std::u16string& section,
                                           const platform::ProfileSnapshot& file) {
    lastValue_.clear();
    char16_t value[kValueCapacity] = {};
    file.String(section, key, value, kValueCapacity);
    value[kValueCapacity - 1] = u'\0';
    std::u16string_view text(value);
    text = text.substr(0, text.find(u';'));
    lastValue_.assign(Trimmed(text, kIsSpace));
    return lastValue_;
}

}  // namespace veneerkit
