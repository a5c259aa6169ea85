// The INI reader's walk over a fuzzed skin file: every section's entries and the theme
// description, as the skin loading and the theme scan read them; in memory, from the snapshot a
// file's read ends in.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ini/ini_reader.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Trimmed(std::u16string_view text) {
    constexpr std::u16string_view kBlank = u" \t\r\n";
    return text.empty() || (kBlank.find(text.front()) == std::u16string_view::npos &&
                            kBlank.find(text.back()) == std::u16string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = std::make_shared<const veneerkit::ProfileDocument>(
        std::string_view(reinterpret_cast<const char*>(data), size));

    veneerkit::IniReader reader;
    const bool listed = reader.BeginSections(file);
    std::u16string_view name;
    std::vector<veneerkit::IniEntry> entries;
    std::size_t sections = 0;
    while (reader.NextSection(name, entries)) {
        ++sections;
        Check(!name.empty() && name.find(u'\0') == std::u16string::npos);
        for (const auto& [key, value] : entries) {
            Check(Trimmed(key) && Trimmed(value));
            Check(key.find(u';') == std::u16string::npos &&
                  value.find(u';') == std::u16string::npos);
            Check(key.find(u'=') == std::u16string::npos);
        }
        if (!entries.empty()) {
            const std::u16string& value = reader.ReadValue(std::u16string(entries.front().first),
                                                           std::u16string(name), file.get());
            Check(value.size() <= 259 && value.find(u';') == std::u16string::npos);
        }
    }
    Check(listed == (sections != 0));
    const std::u16string& description = reader.ReadValue(u"Description", u"Skin", file.get());
    Check(description.size() <= 259);
    return 0;
}
