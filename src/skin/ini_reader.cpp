/*
 * Reads section names, a section's lines and single values through the platform's profile
 * functions. The two list reads go through ReadGrowing, which repeats a call with a larger buffer
 * until the answer fits, and then split the NUL-separated text it leaves in buffer_. ReadValue
 * works apart from them, with a fixed buffer of its own and its result in lastValue_.
 */
#include "skin/ini_reader.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

#include "platform/platform.h"

namespace veneerkit {

namespace {

constexpr std::uint32_t kEntriesFirstCapacity = 0x7FFF;
constexpr std::uint32_t kNamesCapacityForHugeFiles = 20480;
constexpr std::uint32_t kValueCapacity = 260;
constexpr std::uint32_t kGrowthStep = 0x100000;

std::u16string_view Trimmed(std::u16string_view text, std::u16string_view set) {
    const auto first = text.find_first_not_of(set);
    // Text made up wholly of units from set gives an empty view; without this return, substr would
    // throw on npos.
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

}  // namespace

// Doubles up to 0x100000 units, then adds that much each time: 0x7FFF becomes 0xFFFE. The answer 0
// means the next step would overflow 32 bits, and ReadGrowing then gives up.
std::uint32_t GrownCapacity(std::uint32_t capacity) {
    if (capacity < kGrowthStep) return capacity == 0 ? 2 : capacity * 2;
    if (capacity > std::numeric_limits<std::uint32_t>::max() - kGrowthStep) return 0;
    return capacity + kGrowthStep;
}

// On true, the text is in buffer_ and its length in delivered; on false, from lack of memory or of
// a larger capacity, delivered is unchanged. The buffer does not shrink, so later reads reuse its
// room.
template <typename Read>
bool IniReader::ReadGrowing(std::uint32_t capacity, Read read, std::uint32_t& delivered) {
    for (;;) {
        try {
            if (buffer_.size() < capacity) buffer_.resize(capacity);
        } catch (const std::bad_alloc&) {
            return false;
        }
        const std::uint32_t result = read(buffer_.data(), capacity);
        // The profile functions answer capacity - 2 when the buffer was too small (even on an
        // exact fit).
        if (capacity < 2 || result != capacity - 2) {
            // The clamp keeps the views the callers make over delivered units inside the buffer.
            delivered = std::min(result, capacity);
            return true;
        }
        capacity = GrownCapacity(capacity);
        if (capacity == 0) return false;
    }
}

// Returns 1 when at least one name was read, else 0: for a file whose size cannot be found, a
// failed read or an empty list. In each case the names of an earlier call are gone.
int IniReader::ReadSectionNames(const std::u16string& path, std::vector<std::u16string>& names) {
    names.clear();
    const auto size = platform::FindFileSize(path);
    if (!size) return 0;
    // A first guess of one unit for two bytes of file: 100 bytes start at 50 units, and
    // ReadGrowing corrects a guess that is too small.
    std::uint32_t capacity = *size > std::numeric_limits<std::uint32_t>::max()
                                 ? kNamesCapacityForHugeFiles
                                 : static_cast<std::uint32_t>(*size / 2);
    // Below 2 units the truncation answer cannot be told apart; start where growth works.
    capacity = std::max<std::uint32_t>(capacity, 2);
    std::uint32_t delivered = 0;
    const auto read = [&path](char16_t* buffer, std::uint32_t n) {
        return platform::ReadProfileSectionNames(buffer, n, path);
    };
    if (!ReadGrowing(capacity, read, delivered)) return 0;
    std::u16string_view list(buffer_.data(), delivered);
    while (!list.empty()) {
        const auto end = std::min(list.find(u'\0'), list.size());
        // An empty name marks the end of the list, as in "a", NUL, "b", NUL, NUL. A last name
        // without its NUL is still taken, since its end is capped at the list's size.
        if (end == 0) break;
        names.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names.empty() ? 0 : 1;
}

std::size_t IniReader::ReadSectionEntries(const std::u16string& section, const std::u16string& path,
                                          std::vector<IniEntry>& entries) {
    entries.clear();
    std::uint32_t delivered = 0;
    const auto read = [&section, &path](char16_t* buffer, std::uint32_t n) {
        return platform::ReadProfileSection(section, buffer, n, path);
    };
    if (!ReadGrowing(kEntriesFirstCapacity, read, delivered)) return 0;
    constexpr std::u16string_view kBlank = u" \t\r\n";
    const char16_t* const text = buffer_.data();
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
        // After a ";" the scan must still run to the NUL, or the comment's text would be read as
        // the next line.
        position = end;
        while (position < delivered && text[position] != u'\0') ++position;
        ++position;
        const std::u16string_view line(text + begin, end - begin);
        const std::u16string_view key =
            equals == std::u16string_view::npos ? line : line.substr(0, equals - begin);
        const std::u16string_view value =
            equals == std::u16string_view::npos ? std::u16string_view() : line.substr(equals - begin + 1);
        // "Key = a=b ; note" gives "Key" and "a=b". A line that is blank or all comment still adds
        // an entry, with both parts empty. The views passed here point into buffer_, which the
        // next list read may overwrite.
        entries.emplace_back(Trimmed(key, kBlank), Trimmed(value, kBlank));
    }
    return entries.size();
}

const std::u16string& IniReader::ReadValue(const std::u16string& key, const std::u16string& section,
                                           const std::u16string& path) {
    // The reference returned is to lastValue_, so its text lasts until the next call.
    lastValue_.clear();
    char16_t value[kValueCapacity] = {};
    platform::ReadProfileString(section, key, value, kValueCapacity, path);
    // Ends the text whatever the call wrote, so at most 259 units are kept. The array starts
    // zeroed, so a call that writes nothing gives an empty value.
    value[kValueCapacity - 1] = u'\0';
    std::u16string_view text(value);
    text = text.substr(0, text.find(u';'));
    lastValue_.assign(Trimmed(text, u" "));
    return lastValue_;
}

}  // namespace veneerkit
