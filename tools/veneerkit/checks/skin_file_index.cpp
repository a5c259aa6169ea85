#include "checks/skin_file_index.h"

namespace veneerkit::tool {

SkinFileIndex::SkinFileIndex(const std::filesystem::path& path) : file_(ScanSkinFile(path).file) {}

const ScannedSection* SkinFileIndex::FindSection(std::u16string_view folded) const {
    if (!file_) return nullptr;
    for (const ScannedSection& section : file_->sections)
        if (section.line != 0 && FoldAsciiCase(section.name) == folded) return &section;
    return nullptr;
}

std::optional<std::u16string> SkinFileIndex::SectionName(std::u16string_view folded) const {
    const ScannedSection* section = FindSection(folded);
    if (section == nullptr) return std::nullopt;
    return section->name;
}

std::optional<WrittenEntry> SkinFileIndex::Entry(std::u16string_view section,
                                                 std::u16string_view key) const {
    const ScannedSection* found = FindSection(section);
    if (found == nullptr) return std::nullopt;
    for (auto entry = found->entries.rbegin(); entry != found->entries.rend(); ++entry)
        if (FoldAsciiCase(entry->key) == key)
            return WrittenEntry{found->name, entry->key, entry->line};
    return std::nullopt;
}

std::optional<WrittenEntry> SkinFileIndex::FirstEntry(std::u16string_view key) const {
    if (!file_) return std::nullopt;
    for (const ScannedSection& section : file_->sections) {
        // Only the first of repeated sections is read.
        if (section.line == 0 || FindSection(FoldAsciiCase(section.name)) != &section) continue;
        for (const ScannedEntry& entry : section.entries)
            if (FoldAsciiCase(entry.key) == key)
                return WrittenEntry{section.name, entry.key, entry.line};
    }
    return std::nullopt;
}

std::optional<std::u16string> SkinFileIndex::SectionAt(std::size_t line) const {
    if (!file_) return std::nullopt;
    std::optional<std::u16string> name;
    for (const ScannedSection& section : file_->sections) {
        if (section.line == 0) continue;
        if (section.line > line) break;
        name = FoldAsciiCase(section.name);
    }
    return name;
}

}  // namespace veneerkit::tool
