// Whether a value is of the kind a host reads it as, by what the library makes of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "checks/lint_rules.h"
#include "checks/theme_schema.h"

namespace veneerkit::tool {

struct ValueProblem {
    const char* rule;
    std::string message;  // to follow `[Section] Key = "value" `
    std::string hint;
    // The value written so that the library reads what it means, where that can be told.
    std::optional<std::u16string> rewritten = std::nullopt;
    Severity severity = Severity::error;
};

// A colour value the library does not read as the colour it means, with what it reads instead.
std::optional<ValueProblem> CheckColourValue(std::u16string_view value);
// A value against the kind and bounds its key declares; a file value is not looked at here, as
// only the theme's folder can tell. A kind or bounds inferred from other themes are told as such,
// and warned of only.
std::optional<ValueProblem> CheckDeclaredValue(const SchemaKey& key, std::u16string_view value,
                                               bool fromOtherThemes = false);

// Whether a value is a colour: of a key the schema gives as a colour (declared), read as meant;
// without a declaration, shaped as a colour and read as meant.
bool IsColourValue(const SchemaKey* declared, std::u16string_view value);
// Whether a value names a file: of a key the schema gives as a file, else one that looks so.
bool IsFileValue(const SchemaKey* declared, std::u16string_view value);

}  // namespace veneerkit::tool
