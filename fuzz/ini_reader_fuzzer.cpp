// A fuzzed skin file read as a skin load reads it, from the file's text and from a tool's parse of
// it: the two tables are the same, their names lower-cased, sorted and each once, their keys and
// values trimmed and cut at any ";"; and the theme scan's read of a value stays within its bounds
// and reads alike from the file's part up to the end of the value's section.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_input_file.h"
#include "ini/ini_reader.h"
#include "ini/profile_file.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"

namespace {

using namespace veneerkit;

// Aborts in every build, where assert would vanish under NDEBUG.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Looks at the two ends only: "a b" passes and " a" does not. The empty test comes first because
// front and back need a unit.
bool Trimmed(std::u16string_view text) {
    constexpr std::u16string_view kBlank = u" \t\r\n";
    return text.empty() || (kBlank.find(text.front()) == std::u16string_view::npos &&
                            kBlank.find(text.back()) == std::u16string_view::npos);
}

// Only A to Z count as capitals; a capital outside ASCII passes.
bool Lowered(std::u16string_view name) {
    for (const char16_t unit : name)
        if (unit >= u'A' && unit <= u'Z') return false;
    return true;
}

// Holds for the keys of a section and for those outside sections alike.
void CheckKeys(const std::vector<SkinTable::Key>& keys) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::u16string_view name = keys[k].name();
        const std::u16string_view value = keys[k].value();
        Check(Trimmed(name) && Trimmed(value) && Lowered(name));
        Check(name.find_first_of(u";=") == std::u16string_view::npos);
        Check(value.find(u';') == std::u16string_view::npos);
        // Strictly less proves the order and the absence of duplicates at once: "a", "a" fails
        // just as "b", "a" does.
        Check(k == 0 || keys[k - 1].name() < name);
    }
}

// Walks both ranges in step and needs both to end together, so two keys against three differ even
// when the first two match.
bool SameKeys(const SkinTable::Key* a, const SkinTable::Key* aEnd, const SkinTable::Key* b,
              const SkinTable::Key* bEnd) {
    for (; a != aEnd && b != bEnd; ++a, ++b)
        if (a->name() != b->name() || a->value() != b->value()) return false;
    return a == aEnd && b == bEnd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One path serves the whole run, each input replacing the last one's file.
    static const std::string path = veneerkit::fuzz::ScratchFolder() + "/read/skin.ini";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    veneerkit::fuzz::WriteBytes(path, bytes);
    const auto document = std::make_shared<const ProfileDocument>(bytes);
    const std::u16string widePath(path.begin(), path.end());

    // The first round loads the file as a module skin, the second as the common skin. Each has a
    // fresh context, so nothing from one load can show up in the other.
    for (const bool keysAlone : {false, true}) {
        SkinContext context;
        const bool fromText =
            keysAlone ? LoadCommonSkin(context, widePath) : LoadModuleSkin(context, widePath);
        SkinTable fromDocument;
        // Both routes must also agree on whether the load succeeded.
        Check(LoadSkinDocument(document, fromDocument, keysAlone) == fromText);
        const SkinTable& table = keysAlone ? context.commonSkin : context.moduleSkin;
        // Must come before the loop, which uses the same index in both tables.
        Check(table.sections().size() == fromDocument.sections().size());
        for (std::size_t s = 0; s < table.sections().size(); ++s) {
            const SkinTable::Section& section = table.sections()[s];
            const SkinTable::Section& other = fromDocument.sections()[s];
            Check(section.name == other.name && !section.name.empty() && Lowered(section.name));
            Check(s == 0 || table.sections()[s - 1].name < section.name);
            Check(SameKeys(section.begin(), section.end(), other.begin(), other.end()));
            CheckKeys(std::vector<SkinTable::Key>(section.begin(), section.end()));
            // Compares addresses, not text: the lookup must land on this very element of the
            // table.
            for (const SkinTable::Key& key : section)
                Check(table.FindKey(section, key.name()) == &key);
        }
        const auto& alone = table.keysAlone();
        Check(SameKeys(alone.data(), alone.data() + alone.size(), fromDocument.keysAlone().data(),
                       fromDocument.keysAlone().data() + fromDocument.keysAlone().size()));
        CheckKeys(alone);
    }

    IniReader reader;
    // A second reader, because value below is held by reference and another read through the same
    // reader might change it.
    IniReader partReader;
    // A part read of each of the first sections, as each reads the file again.
    constexpr std::size_t kPartReads = 4;
    for (std::size_t index = 0; index < document->SectionCount(); ++index) {
        const std::u16string_view lines = document->Entries(document->SectionAt(index));
        // Takes the section's first line, up to its NUL, and keeps the key: "a=1" gives "a". With
        // no lines, find gives npos and substr an empty line, so the read is still made.
        const std::u16string key(ReadEntry(lines.substr(0, lines.find(u'\0'))).first);
        const std::u16string section(document->SectionName(index));
        const std::u16string& value = reader.ReadValue(key, section, document.get());
        Check(value.size() <= 259 && value.find(u';') == std::u16string::npos);
        // Sits after the bounds check, so every section gets that check but only indexes 0 to 3
        // cost another file read.
        if (index >= kPartReads) continue;
        const auto part = ReadProfileSectionWithVersion(widePath, section).document;
        Check(part != nullptr && partReader.ReadValue(key, section, part.get()) == value);
    }
    // Read whatever the input holds, so a missing section or key is covered as well.
    const std::u16string& description = reader.ReadValue(u"Description", u"Skin", document.get());
    Check(description.size() <= 259);
    const auto skin = ReadProfileSectionWithVersion(widePath, u"Skin").document;
    // A part must come back even when the file has no such section, and must then give the same
    // answer as the whole document.
    Check(skin != nullptr &&
          partReader.ReadValue(u"Description", u"Skin", skin.get()) == description);
    return 0;
}
