#include "checks/skin_file_index.h"

#include <map>

#include "ini/ini_reader.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

// A section a read by name reaches: the lines before the first header are none.
const ProfileDocument::Section* NamedSection(const ProfileDocument& document,
                                             std::u16string_view folded) {
    if (folded.empty()) return nullptr;
    return document.FindSection(folded);
}

std::u16string NameOf(const ProfileDocument& document, const ProfileDocument::Section& section) {
    return std::u16string(
        document.SectionName(static_cast<std::size_t>(&section - &document.SectionAt(0))));
}

}  // namespace

SkinFileIndex::SkinFileIndex(const std::filesystem::path& path) : file_(ReadSkinFile(path)) {}

std::optional<std::u16string> SkinFileIndex::SectionName(std::u16string_view folded) const {
    if (!file_.document) return std::nullopt;
    const ProfileDocument::Section* section = NamedSection(*file_.document, folded);
    if (section == nullptr) return std::nullopt;
    return NameOf(*file_.document, *section);
}

std::optional<WrittenEntry> SkinFileIndex::Entry(std::u16string_view section,
                                                 std::u16string_view key) const {
    if (!file_.document) return std::nullopt;
    const ProfileDocument::Section* found = NamedSection(*file_.document, section);
    if (found == nullptr) return std::nullopt;
    const std::vector<ProfileDocument::Entry> entries = file_.document->EntriesOf(*found);
    // The last line of a key is the one a load keeps.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const IniEntry read = ReadEntry(entry->text);
        if (NormalizeName(read.first) == key)
            return WrittenEntry{NameOf(*file_.document, *found), std::u16string(read.first),
                                std::u16string(read.second), entry->line};
    }
    return std::nullopt;
}

std::optional<WrittenEntry> SkinFileIndex::FirstEntry(std::u16string_view key) const {
    if (!file_.document) return std::nullopt;
    const ProfileDocument& document = *file_.document;
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        if (document.SectionName(index).empty()) continue;
        for (const ProfileDocument::Entry& entry : document.EntriesOf(document.SectionAt(index))) {
            const IniEntry read = ReadEntry(entry.text);
            if (NormalizeName(read.first) == key)
                return WrittenEntry{std::u16string(document.SectionName(index)),
                                    std::u16string(read.first), std::u16string(read.second),
                                    entry.line};
        }
    }
    return std::nullopt;
}

std::vector<WrittenEntry> SkinFileIndex::ReadEntries(std::u16string_view folded) const {
    std::vector<WrittenEntry> read;
    if (!file_.document) return read;
    const ProfileDocument::Section* found = NamedSection(*file_.document, folded);
    if (found == nullptr) return read;
    std::map<std::u16string, std::size_t> lastOfKey;
    for (const ProfileDocument::Entry& entry : file_.document->EntriesOf(*found)) {
        const IniEntry kept = ReadEntry(entry.text);
        const std::u16string key = NormalizeName(kept.first);
        const auto [place, added] = lastOfKey.try_emplace(key, read.size());
        const WrittenEntry written{NameOf(*file_.document, *found), std::u16string(kept.first),
                                   std::u16string(kept.second), entry.line};
        // A repeated key shows where it is first written, with the value that is read.
        if (added)
            read.push_back(written);
        else
            read[place->second].value = written.value, read[place->second].line = written.line;
    }
    return read;
}

std::optional<std::u16string> SkinFileIndex::SectionAt(std::size_t line) const {
    if (!file_.document) return std::nullopt;
    const ProfileDocument& document = *file_.document;
    std::size_t headerLine = 0;
    std::u16string_view name;
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        const std::size_t at = document.SectionAt(index).line;
        if (at != 0 && at <= line && at > headerLine)
            headerLine = at, name = document.SectionName(index);
    }
    for (const auto& unreached : document.unreachedSections())
        if (unreached.line <= line && unreached.line > headerLine)
            headerLine = unreached.line, name = document.NameOf(unreached);
    if (headerLine == 0) return std::nullopt;
    return NormalizeName(name);
}

}  // namespace veneerkit::tool
