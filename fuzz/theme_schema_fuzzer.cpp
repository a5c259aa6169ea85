// The tool's theme schema reader over fuzzed text: it either refuses the text with a SchemaError
// or gives a schema with no name twice at any level, whose written text it reads back to the same
// schema, text for text.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "checks/theme_schema.h"
#include "skin/normalize_name.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

template <typename Item>
void CheckNamesOnce(const std::vector<Item>& items) {
    std::set<std::u16string> folded;
    for (const Item& item : items) Check(folded.insert(veneerkit::NormalizeName(item.name)).second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    veneerkit::tool::ThemeSchema schema;
    try {
        schema = veneerkit::tool::ParseThemeSchema(text);
    } catch (const veneerkit::tool::SchemaError&) {
        return 0;
    }
    CheckNamesOnce(schema.modules);
    for (const auto& module : schema.modules) {
        CheckNamesOnce(module.sections);
        for (const auto& section : module.sections) CheckNamesOnce(section.keys);
    }
    const std::string written = veneerkit::tool::ThemeSchemaJson(schema);
    Check(veneerkit::tool::ThemeSchemaJson(veneerkit::tool::ParseThemeSchema(written)) == written);
    return 0;
}
