/*
 * Finds the colour values in a skin file and writes a picked colour back as text. ColoursOf parses
 * the editor's current text, asks the schema about each key and returns a range with channels for
 * every value that IsColourValue accepts. ColourPresentations later gets such a range back with
 * the new colour and offers two spellings for it. Between the two, a colour is a packed number
 * with red in the high byte and blue in the low one.
 */
#include "editor_server/document_colours.h"

#include <cmath>
#include <cstdio>

#include "checks/kind_check.h"
#include "checks/value_kind.h"
#include "editor_server/document_findings.h"
#include "ini/ini_reader.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

// A colour channel of the protocol (0 to 1) as a byte.
int Channel(const Json& colour, const char* name) {
    const auto found = colour.find(name);
    if (found == colour.end() || !found->is_number())
        throw RpcFailure{RpcErrorCode::invalidParams, "a colour has no " + std::string(name)};
    const double value = found->get<double>();
    // Testing for the valid range and negating it also refuses a NaN, which fails both
    // comparisons.
    if (!(value >= 0 && value <= 1))
        throw RpcFailure{RpcErrorCode::invalidParams, "a colour channel is outside 0 to 1"};
    // Rounding brings back the byte that ColoursOf divided by 255, even if the product lands just
    // below it; 0.5 gives 127.5 and so 128.
    return static_cast<int>(std::lround(value * 255));
}

}  // namespace

std::string HexColourText(std::uint32_t rgb) {
    // Exactly "#", six digits and the closing null; the mask below keeps a larger number from
    // needing more digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xffffff));
    return text;
}

Json ColoursOf(OpenDocuments& documents, const OpenDocument& document) {
    Json colours = Json::array();
    if (!document.place || document.tooLarge) return colours;
    const SkinFilePlace& place = *document.place;
    std::string problem;
    const ThemeSchema* schema = documents.SchemaOf(place, problem);
    // The text is encoded as the document's file would be, so that it passes through the same
    // reading of bytes as a file.
    const SkinFile file = SkinFileOfBytes(EncodedText(document.text.text(), document.encoding));
    if (!file.document) return colours;
    const ProfileDocument& parsed = *file.document;
    for (std::size_t index = 0; index < parsed.SectionCount(); ++index) {
        const std::u16string_view section = parsed.SectionName(index);
        if (section.empty()) continue;
        for (const ProfileDocument::Entry& entry : parsed.EntriesOf(parsed.SectionAt(index))) {
            if (!entry.value) continue;
            const IniEntry read = ReadEntry(entry.text);
            // Null without a schema or for an undeclared key; IsColourValue then has just the
            // value to go by.
            const SchemaKey* declared =
                schema ? schema->KeyFor(place.subFolder, section, read.first) : nullptr;
            if (read.second.empty() || !IsColourValue(declared, read.second)) continue;
            const std::uint32_t rgb = ReadColour(read.second).read;
            // Entries count lines and columns from 1, the protocol from 0.
            const std::size_t line = entry.line - 1;
            const std::size_t begin = entry.valueColumn - 1;
            // For 0x336699 the bytes are 51, 102 and 153, which become 0.2, 0.4 and 0.6.
            colours.push_back(
                Json{{"range", RangeJson({line, begin}, {line, begin + read.second.size()})},
                     {"color",
                      {{"red", ((rgb >> 16) & 0xff) / 255.0},
                       {"green", ((rgb >> 8) & 0xff) / 255.0},
                       {"blue", (rgb & 0xff) / 255.0},
                       {"alpha", 1.0}}}});
        }
    }
    return colours;
}

Json ColourPresentations(const Json& params) {
    const auto colour = params.find("color");
    const auto range = params.find("range");
    if (colour == params.end() || !colour->is_object() || range == params.end())
        throw RpcFailure{RpcErrorCode::invalidParams, "no color or range"};
    const int red = Channel(*colour, "red");
    const int green = Channel(*colour, "green");
    const int blue = Channel(*colour, "blue");
    // The two notations the library reads as the colour they mean; it has no alpha.
    const std::string hex =
        HexColourText(static_cast<std::uint32_t>((red << 16) | (green << 8) | blue));
    // Channels 51, 102 and 153 give "#336699" above and "51,102,153" here.
    const std::string triple =
        std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue);
    Json presentations = Json::array();
    for (const std::string& label : {hex, triple})
        presentations.push_back(
            Json{{"label", label}, {"textEdit", {{"range", *range}, {"newText", label}}}});
    return presentations;
}

}  // namespace veneerkit::tool
