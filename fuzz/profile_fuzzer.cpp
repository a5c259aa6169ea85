// The private-profile parser on any bytes, and the three reads of a snapshot of them at buffer
// capacities around every edge of the truncation rule; all in memory, as a file's read ends.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ini/profile_document.h"
#include "profile_snapshot.h"

namespace {

using veneerkit::ProfileDocument;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::u16string> SplitList(std::u16string_view list) {
    std::vector<std::u16string> parts;
    while (!list.empty()) {
        const std::size_t end = list.find(u'\0');
        Check(end != std::u16string_view::npos);  // every part ends in a NUL
        parts.emplace_back(list.substr(0, end));
        list.remove_prefix(end + 1);
    }
    return parts;
}

// A read into a buffer of exactly capacity units, so that a write past it is caught.
template <typename Read>
std::uint32_t ReadInto(std::uint32_t capacity, Read read, std::u16string* delivered = nullptr) {
    std::unique_ptr<char16_t[]> buffer(new char16_t[capacity]);
    const std::uint32_t result = read(buffer.get(), capacity);
    if (delivered != nullptr && result < capacity) delivered->assign(buffer.get(), result);
    return result;
}

// Capacities that matter for a text of length units: nothing, tiny, just short, exact, roomy.
std::vector<std::uint32_t> EdgeCapacities(std::uint32_t length) {
    std::vector<std::uint32_t> capacities{0, 1, 2, 3};
    for (std::uint32_t near : {length, length + 1, length + 2, length + 3})
        if (near > 3) capacities.push_back(near);
    return capacities;
}

// Room for anything a file of this many bytes can give: at most one unit a byte, and a NUL more.
std::uint32_t roomy = 0;

template <typename Read>
void ReadAtEdges(Read read, bool list) {
    std::u16string whole;
    const std::uint32_t length = ReadInto(roomy, read, &whole);
    Check(length < roomy);
    if (list && !whole.empty()) Check(whole.back() == u'\0');
    for (const std::uint32_t capacity : EdgeCapacities(length)) {
        std::u16string part;
        const std::uint32_t result = ReadInto(capacity, read, &part);
        // The list reads answer capacity - 2 (wrapped below 2) when the list did not fit.
        if (list && capacity >= 2 && result != capacity - 2) Check(result == length);
        if (!list && capacity > 0) Check(result < capacity);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProfileDocument document(bytes);
    const std::vector<std::u16string> names = SplitList(document.SectionNames());
    for (const std::u16string& name : names) {
        Check(!name.empty());
        Check(document.FindSection(name) != nullptr);
    }
    // Each reachable section once, and a few keys of each: a repeated header or every key of a
    // large section looked up would make the harness itself cost the square of the input.
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        const ProfileDocument::Section& section = document.SectionAt(index);
        Check(document.FindSection(document.SectionName(index)) == &section);
        std::vector<std::u16string> lines = SplitList(document.Entries(section));
        if (lines.size() > 4) lines.erase(lines.begin() + 3, lines.end() - 1);
        for (const std::u16string& line : lines) {
            const std::size_t equals = line.find(u'=');
            const std::u16string key = line.substr(0, equals);
            const auto value = document.FindValue(section, key);
            // A section's first line answers for its own key.
            if (&line == &lines.front() && !key.empty())
                Check(equals == std::u16string::npos ? !value
                                                     : value && *value == line.substr(equals + 1));
        }
    }

    // Keeping the places changes no read, and every delivered line has one, in file order.
    const ProfileDocument placed(bytes, veneerkit::ProfilePlaces::recorded);
    Check(placed.SectionNames() == document.SectionNames());
    Check(placed.SectionCount() == document.SectionCount());
    std::size_t lastLine = 0;
    for (std::size_t index = 0; index < placed.SectionCount(); ++index) {
        const ProfileDocument::Section& section = placed.SectionAt(index);
        Check(placed.Entries(section) == document.Entries(document.SectionAt(index)));
        Check(SplitList(placed.Entries(section)).size() == placed.EntriesOf(section).size());
        for (const ProfileDocument::Entry& entry : placed.EntriesOf(section)) {
            Check(entry.line > lastLine && entry.keyColumn >= 1);
            lastLine = entry.line;
        }
    }

    const veneerkit::ProfileSnapshot snapshot(bytes);
    roomy = static_cast<std::uint32_t>(2 * size + 16);
    ReadAtEdges([&](char16_t* buffer, std::uint32_t n) { return snapshot.SectionNames(buffer, n); },
                true);
    // The first and last sections, and one no file has, cover found, duplicate and missing.
    std::vector<std::u16string> sections{u"", u"\x1Fnone"};
    if (!names.empty()) sections.insert(sections.end(), {names.front(), names.back()});
    for (const std::u16string& section : sections) {
        const auto read = [&](char16_t* buffer, std::uint32_t n) {
            return snapshot.Section(section, buffer, n);
        };
        ReadAtEdges(read, true);
        std::u16string entries;
        ReadInto(roomy, read, &entries);
        std::vector<std::u16string> lines = SplitList(entries);
        if (lines.size() > 4) lines.resize(4);
        for (const std::u16string& line : lines) {
            const std::u16string key = line.substr(0, line.find(u'='));
            ReadAtEdges([&](char16_t* buffer,
                            std::uint32_t n) { return snapshot.String(section, key, buffer, n); },
                        false);
        }
    }
    return 0;
}
