/*
 * Copies section names, a section's lines or a single value out of a parsed profile document into
 * a caller's buffer, with the Windows profile functions' rules for truncation and closing NULs.
 * ProfileSnapshot shares ownership of the document and changes nothing in it. Each read finds a
 * view in it, then hands that view to CopyList or DeliverValue to be fitted to the capacity, which
 * counts UTF-16 units, closing NULs included. A null document reads as one without sections, and a
 * null buffer gives 0 before any lookup.
 */
#include "ini/profile_snapshot.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace veneerkit {

namespace {

// The two lists part only when they do not fit: in the result for capacities 0 and 1, and in how
// many NULs close the cut text.
enum class ListKind { SectionNames, SectionEntries };

// Clamped so that the length plus two closing NULs still fits in 32 bits.
std::uint32_t Units(std::size_t count) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(count, UINT32_MAX - 2));
}

// Where the first NUL is, or the size; four units at a time go faster than the unit-by-unit find.
std::size_t FirstNul(std::u16string_view text) {
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t four;
        std::memcpy(&four, text.data() + i, sizeof four);
        // Nonzero exactly when one of the four units is zero; the loop below then finds which one.
        if (((four - 0x0001000100010001u) & ~four & 0x8000800080008000u) != 0) break;
    }
    while (i < text.size() && text[i] != u'\0') ++i;
    return i;
}

std::u16string_view AsCString(std::u16string_view text) {
    return text.substr(0, FirstNul(text));
}

// Writes a NUL-separated list and its final NUL. A list that does not fit in full (an exact fit
// included) gives its first capacity - 2 units, closed by NULs, and capacity - 2 as the result.
std::uint32_t CopyList(std::u16string_view list, ListKind kind, char16_t* buffer,
                       std::uint32_t capacity) {
    const std::uint32_t length = Units(list.size());
    // Widened to 64 bits so that the sum cannot wrap. Eight units need a capacity of 10; with 9,
    // only 7 are copied and 7 is returned.
    if (capacity >= static_cast<std::uint64_t>(length) + 2) {
        std::copy_n(list.data(), length, buffer);
        buffer[length] = u'\0';
        return length;
    }
    const std::uint32_t truncated =
        capacity - 2;  // wraps for tiny buffers, as the Windows result does
    if (capacity == 0) return kind == ListKind::SectionNames ? 0 : truncated;
    if (capacity == 1) {
        buffer[0] = u'\0';
        return kind == ListKind::SectionNames ? 0 : truncated;
    }
    std::copy_n(list.data(), truncated, buffer);
    std::uint32_t end = truncated;
    // Entries cut just after a NUL get one more, not two: "a=1", NUL, "b=2", NUL at capacity 6
    // keeps 4 units, the last a NUL, and writes 5.
    if (kind == ListKind::SectionNames || (truncated > 0 && buffer[end - 1] != u'\0'))
        buffer[end++] = u'\0';
    buffer[end] = u'\0';
    return truncated;
}

// What the Windows function gives for a section it cannot find: two NULs, as far as they fit.
std::uint32_t WriteNotFound(char16_t* buffer, std::uint32_t capacity) {
    std::fill_n(buffer, std::min<std::uint32_t>(capacity, 2), u'\0');
    return 0;
}

}  // namespace

// Strips one pair of matching quotes and picks how many units and NULs fit. For "abc" in quotes,
// capacity 5 gives abc and two NULs, 4 gives ab and two NULs, 3 gives ab and one.
DeliveredValue DeliverValue(std::u16string_view value, std::uint32_t capacity) {
    if (capacity == 0) return {};
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    std::size_t count = std::min<std::size_t>(value.size(), capacity - 1);
    std::size_t nuls = 1;
    if (quoted) {
        value = value.substr(1, value.size() - 2);
        if (capacity >= value.size() + 2) {
            count = value.size(), nuls = 2;
        } else if (capacity == value.size() + 1 && capacity > 1) {
            // Without the capacity > 1 test above, an empty quoted value at capacity 1 would wrap
            // this count.
            count = value.size() - 1, nuls = 2;
        } else {
            count = capacity - 1;
        }
    }
    return {value.substr(0, count), nuls};
}

std::optional<std::u16string_view> FindProfileString(const ProfileDocument& document,
                                                     std::u16string_view section,
                                                     std::u16string_view key) {
    // Cut before trimming, so that blanks standing just before a NUL go too.
    const ProfileDocument::Section* found = document.FindSection(TrimBlanks(AsCString(section)));
    if (found == nullptr) return std::nullopt;
    return document.FindValue(*found, TrimBlanks(AsCString(key)));
}

ProfileSnapshot::ProfileSnapshot(std::string_view bytes)
    : document_(std::make_shared<const ProfileDocument>(bytes)) {}

ProfileSnapshot::ProfileSnapshot(std::shared_ptr<const ProfileDocument> document)
    : document_(std::move(document)) {}

std::uint32_t ProfileSnapshot::SectionNames(char16_t* buffer, std::uint32_t capacity) const {
    if (buffer == nullptr) return 0;
    return CopyList(document_ ? document_->SectionNames() : std::u16string_view(),
                    ListKind::SectionNames, buffer, capacity);
}

std::uint32_t ProfileSnapshot::Section(std::u16string_view section, char16_t* buffer,
                                       std::uint32_t capacity) const {
    if (buffer == nullptr) return 0;
    // The name is cut at its first NUL, but its blanks are not trimmed here, unlike in
    // FindProfileString.
    const ProfileDocument::Section* found =
        document_ ? document_->FindSection(AsCString(section)) : nullptr;
    if (found == nullptr) return WriteNotFound(buffer, capacity);
    return CopyList(document_->Entries(*found), ListKind::SectionEntries, buffer, capacity);
}

std::uint32_t ProfileSnapshot::String(std::u16string_view section, std::u16string_view key,
                                      char16_t* buffer, std::uint32_t capacity) const {
    if (buffer == nullptr) return 0;
    const auto value = document_ ? FindProfileString(*document_, section, key) : std::nullopt;
    // A missing section, a missing key and a line without "=" all read as an empty value.
    const DeliveredValue delivered = DeliverValue(value.value_or(std::u16string_view()), capacity);
    std::copy_n(delivered.text.data(), delivered.text.size(), buffer);
    std::fill_n(buffer + delivered.text.size(), delivered.nuls, u'\0');
    return Units(delivered.text.size());
}

}  // namespace veneerkit
