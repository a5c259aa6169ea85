#include "profile_snapshot.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ini/profile_string.h"

namespace veneerkit {

namespace {

enum class ListKind { SectionNames, SectionEntries };

std::uint32_t Units(std::size_t count) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(count, UINT32_MAX - 2));
}

// Writes a NUL-separated list and its final NUL. A list that does not fit in full (an exact fit
// included) gives its first capacity - 2 units, closed by NULs, and capacity - 2 as the result.
std::uint32_t CopyList(std::u16string_view list, ListKind kind, char16_t* buffer,
                       std::uint32_t capacity) {
    const std::uint32_t length = Units(list.size());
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
    const ProfileDocument::Section* found =
        document_ ? document_->FindSection(UpToFirstNul(section)) : nullptr;
    if (found == nullptr) return WriteNotFound(buffer, capacity);
    return CopyList(document_->Entries(*found), ListKind::SectionEntries, buffer, capacity);
}

std::uint32_t ProfileSnapshot::String(std::u16string_view section, std::u16string_view key,
                                      char16_t* buffer, std::uint32_t capacity) const {
    if (buffer == nullptr) return 0;
    const auto value = document_ ? FindProfileString(*document_, section, key) : std::nullopt;
    const DeliveredValue delivered = DeliverValue(value.value_or(std::u16string_view()), capacity);
    std::copy_n(delivered.text.data(), delivered.text.size(), buffer);
    std::fill_n(buffer + delivered.text.size(), delivered.nuls, u'\0');
    return Units(delivered.text.size());
}

}  // namespace veneerkit
