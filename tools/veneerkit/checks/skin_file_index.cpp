/*
 * Answers questions by name and by line about one parsed skin file, from tables the constructor
 * fills in a single pass over its sections. Names are folded with NormalizeName when stored, while
 * the lookups take theirs as given, so a caller must fold them first. A refused file leaves the
 * tables empty, and the lookups then give nothing.
 */
#include "checks/skin_file_index.h"

#include <algorithm>
#include <utility>

#include "ini/ini_reader.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

SkinFileIndex::SkinFileIndex(const std::filesystem::path& path)
    : SkinFileIndex(ReadSkinFile(path)) {}

SkinFileIndex::SkinFileIndex(SkinFile file) : file_(std::move(file)) {
    if (!file_.document) return;
    const ProfileDocument& document = *file_.document;
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        const ProfileDocument::Section& section = document.SectionAt(index);
        const std::u16string name(document.SectionName(index));
        // The lines before the first header are no section a read by name reaches.
        if (section.line == 0) continue;
        const std::u16string folded = NormalizeName(name);
        sectionNames_.emplace(folded, name);
        headers_.emplace_back(section.line, folded);
        for (const ProfileDocument::Entry& entry : document.EntriesOf(section)) {
            const IniEntry read = ReadEntry(entry.text);
            // The end column is one past the value's last unit: 3 units at column 6 end at 9.
            WrittenEntry written{
                name,       std::u16string(read.first), std::u16string(read.second),
                entry.line, entry.valueColumn,          entry.valueColumn + read.second.size()};
            const std::u16string key = NormalizeName(read.first);
            // emplace leaves an entry already there, so the earliest line of a key stays, whatever
            // its section. It copies written, which is moved into last_ below.
            first_.emplace(key, written);
            // The last line of a key is the one a load keeps.
            last_.insert_or_assign({folded, key}, std::move(written));
        }
    }
    // Headers no lookup reaches still bound the lines above them: without these, SectionAt would
    // count their lines to the section before. They are appended out of order, hence the sort its
    // binary search needs.
    for (const auto& unreached : document.unreachedSections())
        headers_.emplace_back(unreached.line, NormalizeName(document.NameOf(unreached)));
    std::sort(headers_.begin(), headers_.end());
}

std::optional<std::u16string> SkinFileIndex::SectionName(std::u16string_view folded) const {
    const auto found = sectionNames_.find(std::u16string(folded));
    if (found == sectionNames_.end()) return std::nullopt;
    return found->second;
}

std::optional<WrittenEntry> SkinFileIndex::Entry(std::u16string_view section,
                                                 std::u16string_view key) const {
    const auto found = last_.find({std::u16string(section), std::u16string(key)});
    if (found == last_.end()) return std::nullopt;
    return found->second;
}

std::optional<WrittenEntry> SkinFileIndex::FirstEntry(std::u16string_view key) const {
    const auto found = first_.find(std::u16string(key));
    if (found == first_.end()) return std::nullopt;
    return found->second;
}

std::vector<WrittenEntry> SkinFileIndex::ReadEntries(std::u16string_view folded) const {
    std::vector<WrittenEntry> read;
    if (!file_.document) return read;
    const ProfileDocument::Section* section =
        folded.empty() ? nullptr : file_.document->FindSection(folded);
    if (section == nullptr) return read;
    // Each key once, where it is first written, with the value that is read.
    std::map<std::u16string, bool> shown;
    const std::u16string sectionKey(folded);
    for (const ProfileDocument::Entry& entry : file_.document->EntriesOf(*section)) {
        const std::u16string key = NormalizeName(ReadEntry(entry.text).first);
        // A repeated key keeps its first position but takes its last value: a=1, b=2, a=3 gives
        // a=3, then b=2.
        if (!shown.emplace(key, true).second) continue;
        if (const auto kept = last_.find({sectionKey, key}); kept != last_.end())
            read.push_back(kept->second);
    }
    return read;
}

std::optional<std::u16string> SkinFileIndex::SectionAt(std::size_t line) const {
    const auto after =
        std::upper_bound(headers_.begin(), headers_.end(), line,
                         [](std::size_t at, const std::pair<std::size_t, std::u16string>& header) {
                             return at < header.first;
                         });
    if (after == headers_.begin()) return std::nullopt;
    return std::prev(after)->second;
}

}  // namespace veneerkit::tool
