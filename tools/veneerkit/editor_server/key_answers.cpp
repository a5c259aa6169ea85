/*
 * Answers hover and go-to-definition for one line of an open skin file. Both read the line, find
 * the section it stands in and ask an EditedModuleView which line gives the key its value, so the
 * two agree on the answer. Hover adds the value as its kind is read and, where there is a schema,
 * what the schema says of the key; on a header it tells which modules read the section. Null is
 * returned where there is nothing to say. Editor positions count lines from 0, while the view and
 * its answers count from 1, so the code shifts by one between them.
 */
#include "editor_server/key_answers.h"

#include "checks/value_kind.h"
#include "color/color_query.h"
#include "editor_server/completion.h"
#include "editor_server/document_colours.h"
#include "editor_server/document_findings.h"
#include "editor_server/edited_module_view.h"
#include "editor_server/skin_line.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

std::string Utf8(std::u16string_view text) {
    return platform::EncodeUtf8(text);
}

// A square of the colour, as an image a Markdown hover shows.
std::string Swatch(std::uint32_t rgb) {
    // The first character is dropped because the image text below writes the colour's \"#\"
    // escaped, as %23; a bare one would begin a fragment and cut the data short.
    const std::string hex = HexColourText(rgb).substr(1);
    return "![swatch](data:image/svg+xml,%3Csvg%20xmlns='http://www.w3.org/2000/svg'%20width='14'"
           "%20height='14'%3E%3Crect%20width='14'%20height='14'%20fill='%23" +
           hex + "'/%3E%3C/svg%3E)";
}

// The common file's folder is always shown as \"common\", since place names the hovered file,
// which may be a module's while the answer lies in the common one.
std::string FileLabel(const SkinFilePlace& place, const KeyAnswer& answer, bool common) {
    return std::string(common ? "common" : Utf8(place.subFolder)) + "/skin.ini, line " +
           std::to_string(answer.line);
}

std::string StepName(const KeyAnswer& answer, std::u16string_view section) {
    switch (answer.source) {
        case OptionSource::module:
            return "the module's own [" + Utf8(section) + "]";
        case OptionSource::commonSection:
            return "the common file's [" + Utf8(section) + "]";
        case OptionSource::keyAlone:
            return "the common file's key by name alone";
        case OptionSource::none:
            break;
    }
    return "nothing";
}

// The value the host reads for the key, by its kind; a colour with its swatch.
std::string ReadValue(const EditedModuleView& view, const SchemaKey* declared,
                      std::u16string_view section, std::u16string_view key,
                      const std::u16string& text) {
    // A declared kind decides alone. For an undeclared key, a name or a value that looks like a
    // colour is enough.
    const bool colour = declared ? declared->kind == ValueKind::colour
                                 : NamedForColour(key) || ReadColour(text).shaped;
    if (colour) {
        const std::int32_t read = LookupColor(view.context(), section, key, 0, true).value;
        const auto bgr = static_cast<std::uint32_t>(read);
        // The lookup gives red in the low byte, so the outer bytes are swapped: 0x336699 becomes
        // 0x996633, shown as (153,102,51). The masks also drop the bits above 24, which lets red
        // be taken below by a plain shift.
        const std::uint32_t rgb = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
        return Swatch(rgb) + " `" + HexColourText(rgb) + "` (" + std::to_string(rgb >> 16) + "," +
               std::to_string((rgb >> 8) & 0xff) + "," + std::to_string(rgb & 0xff) +
               ") as a colour";
    }
    // A rectangle is shown as the one number an integer lookup gives for it. Undeclared keys never
    // come here and are shown as text.
    if (declared &&
        (declared->kind == ValueKind::integer || declared->kind == ValueKind::rectangle))
        return "`" + std::to_string(LookupInteger(view.context(), section, key, 0, true).value) +
               "` as a number";
    return "`" + Utf8(text) + "`";
}

// The range covers only the name on the line, not the value after it.
Json MarkdownHover(const std::string& text, std::size_t line, const SkinLine& read) {
    return Json{
        {"contents", {{"kind", "markdown"}, {"value", text}}},
        {"range", RangeJson({line, read.nameBegin}, {line, read.nameBegin + read.name.size()})}};
}

// With no schema, the text can only go by which file this is. With one, the modules that declare
// the section are listed.
std::string SectionHover(OpenDocuments& documents, const SkinFilePlace& place,
                         std::u16string_view section) {
    std::string problem;
    const ThemeSchema* schema = documents.SchemaOf(place, problem);
    std::string text = "**[" + Utf8(section) + "]**\n\n";
    if (schema == nullptr) {
        if (place.common())
            return text + "Read by each module that asks for [" + Utf8(section) +
                   "] and does not give the key in its own file.";
        return text + "Read by the module " + Utf8(place.subFolder) + ".";
    }
    std::vector<std::string> readers;
    for (const SchemaModule& module : schema->modules) {
        // The schema's common entry is no reader to list; it is asked separately below. In a
        // module's own file only that module can count, while in the common file all the others
        // are tried.
        if (NormalizeName(module.name) == u"common") continue;
        if (!place.common() && NormalizeName(module.name) != NormalizeName(place.subFolder))
            continue;
        if (module.FindSection(section) != nullptr) readers.push_back(Utf8(module.name));
    }
    if (readers.empty() && !(place.common() && schema->KnowsSection(u"common", section)))
        return text + "No module of the host reads it.";
    if (readers.empty()) return text + "Read by the common file's own keys.";
    text += "Read by the module" + std::string(readers.size() > 1 ? "s " : " ");
    for (std::size_t index = 0; index < readers.size(); ++index)
        text += (index > 0 ? ", " : "") + readers[index];
    return text + ".";
}

}  // namespace

Json HoverAt(OpenDocuments& documents, const OpenDocument& document, TextPosition position) {
    if (!document.place) return nullptr;
    const SkinFilePlace& place = *document.place;
    const SkinLine read = ReadSkinLine(document.text.Line(position.line));
    if (read.kind == SkinLine::Kind::header)
        return MarkdownHover(SectionHover(documents, place, read.name), position.line, read);
    if (read.kind != SkinLine::Kind::entry || read.name.empty()) return nullptr;
    const EditedModuleView view(documents, place);
    const std::optional<std::u16string> section = view.own().SectionAt(position.line + 1);
    if (!section) return nullptr;
    // The heading shows the section's name as the file writes it, if the view has one, and
    // otherwise the name it was looked up by.
    const std::u16string written =
        view.own().SectionName(*section).value_or(std::u16string(*section));
    std::string problem;
    const ThemeSchema* schema = documents.SchemaOf(place, problem);
    const SchemaKey* declared =
        schema ? schema->KeyFor(place.subFolder, written, read.name) : nullptr;
    std::string text = "**[" + Utf8(written) + "] " + Utf8(read.name) + "**";
    if (declared) text += " (" + KeySummary(*declared) + ")";
    text += "\n\n";
    if (declared && declared->description) text += *declared->description + "\n\n";
    const std::optional<KeyAnswer> answer = view.Resolve(*section, read.name);
    if (!answer) {
        text += "The host finds no value and gets its default";
        if (declared && declared->defaultValue) text += ", `" + Utf8(*declared->defaultValue) + "`";
        return MarkdownHover(text + ".", position.line, read);
    }
    text += "The host gets " + ReadValue(view, declared, *section, read.name, answer->value) +
            ", from " + StepName(*answer, written) + " (" +
            FileLabel(place, *answer, answer->source != OptionSource::module) + ")";
    if (answer->source == OptionSource::module && answer->line != position.line + 1)
        text += "; this line is not the one read";
    return MarkdownHover(text + ".", position.line, read);
}

Json DefinitionAt(OpenDocuments& documents, const OpenDocument& document, TextPosition position) {
    if (!document.place) return nullptr;
    const SkinLine read = ReadSkinLine(document.text.Line(position.line));
    if (read.kind != SkinLine::Kind::entry || read.name.empty()) return nullptr;
    const EditedModuleView view(documents, *document.place);
    const std::optional<std::u16string> section = view.own().SectionAt(position.line + 1);
    if (!section) return nullptr;
    const std::optional<KeyAnswer> answer = view.Resolve(*section, read.name);
    if (!answer || answer->line == 0) return nullptr;
    return Json{{"uri", documents.UriOf(answer->path)},
                {"range", RangeJson({answer->line - 1, 0}, {answer->line - 1, 0})}};
}

}  // namespace veneerkit::tool
