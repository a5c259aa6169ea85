/*
 * Builds the files a new theme starts with and puts a display name into a skin file copied from
 * another theme. CheckDisplayName has to accept the name first, because TemplateThemeFiles and
 * WithDescription paste it unescaped into a Description line, where a line break or a ";" would
 * change what the file says. Both hand their results back in memory, and both pass the text
 * holding the name through MarkedWhenNeeded, so a name beyond ASCII brings a UTF-8 mark with it.
 */
#include "package/theme_template.h"

#include <optional>

#include "package/solid_png.h"
#include "platform/utf8_text.h"
#include "theme_files/display_name.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The raw string needs a delimiter of its own, since the text holds a parenthesis followed by a
// quote, which would end a plain one. It is appended right after the Description line, so Author,
// Notes and Version still belong to [Skin].
constexpr std::string_view kCommonBody = R"skin(; Who made it.
Author=Anonymous
; Anything for the people who choose a theme: what it looks like, what it is for.
Notes=A new theme.
; Raise it with each version you publish.
Version=1.0

; Colours: "#RRGGBB", "rgb(r,g,b)" or "r,g,b", each part 0 to 255.
[Colors]
Background=#F0F0F0
Text=#202020
Accent=rgb(0,120,215)

[Fonts]
FontName=Segoe UI
; In points.
FontSize=9

[Window]
CornerRadius=4
; A file of the theme, relative to this folder, with "\" or "/"; the images are placeholders of
; one colour, to be drawn anew.
Logo=images\logo.png
)skin";

constexpr std::string_view kMainSkin =
    R"skin(; The main window of the application. A module's file answers first; a key it leaves empty or
; lacks is looked up in common\skin.ini when the host asks for that.
[MainWindow]
; The frame, not the client area, in pixels.
Left=100
Top=80
Width=800
Height=600
Title=New Theme
Background=#FFFFFF
Icon=images\app.png

[Toolbar]
Left=0
Top=0
Width=800
Height=32
Background=240,240,240
ButtonImage=images\button.png
; Left empty so that the shared font name answers.
FontName=

[Button]
Image=images\button.png
TextColor=#202020
HoverColor=rgb(173,214,255)
Padding=6
)skin";

constexpr std::string_view kEditorSkin = R"skin(; The text editor module.
[Editor]
Left=0
Top=32
Width=800
Height=540
Background=#FFFFFF
Text=#202020
Selection=rgb(173,214,255)
LineNumbers=109,109,109
TabWidth=4
Gutter=images\gutter.png

[Caret]
Color=#202020
; How long the caret shows, then hides, in milliseconds.
BlinkMs=530
)skin";

// Gives a view into the same text, so that text must outlive it. A carriage return is cut at the
// back only: lines are split at "\n", which leaves the "\r" of a Windows line end there.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char unit) {
            return unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit - 'A' + 'a') : unit;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Without a byte order mark, Windows reads a skin file in its ANSI code page: a name beyond ASCII
// needs the UTF-8 mark to read the same everywhere.
std::string MarkedWhenNeeded(std::string text) {
    if (!IsAscii(text) && text.compare(0, kUtf8Bom.size(), kUtf8Bom) != 0) text.insert(0, kUtf8Bom);
    return text;
}

}  // namespace

std::optional<std::string> CheckDisplayName(std::string_view displayName) {
    if (displayName.empty()) return "the name is empty";
    // Decoding and encoding again must give back the same bytes; a malformed sequence does not
    // survive the trip.
    const std::u16string units = platform::DecodeUtf8(displayName);
    if (platform::EncodeUtf8(units) != displayName) return "the name is not UTF-8";
    // The limit counts UTF-16 units, so a character outside the basic plane costs two: 130 of them
    // make 260 and are refused.
    if (units.size() > 259) return "the name is longer than the 259 units a host reads";
    for (const char16_t unit : units)
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
            return "the name holds a control character";
    if (units.find(u';') != std::u16string::npos)
        return "the name holds a \";\", which starts a comment in a skin file";
    // Tabs and carriage returns were refused above as control characters, so only spaces can make
    // a difference here.
    if (Trimmed(displayName) != displayName) return "the name begins or ends with a space";
    if (const std::optional<HiddenCharacter> hidden = FindHiddenCharacter(units))
        return "the name " + hidden->message;
    return std::nullopt;
}

std::vector<PackageFile> TemplateThemeFiles(const std::string& folderName,
                                            const std::string& displayName) {
    const std::string common =
        "; The theme's shared settings: every module can fall back to them.\n[Skin]\n"
        "; The name hosts list the theme by.\nDescription=" +
        displayName + "\n" + std::string(kCommonBody);
    // The image paths must match the keys in the skin texts, which are relative to each skin.ini:
    // "images\logo.png" in common is common/images/logo.png. The colours repeat those of the
    // texts, 0x0078D7 being rgb(0,120,215). Only the common file can need a mark, as the other two
    // are fixed ASCII.
    return {{folderName + "/common/images/logo.png", SolidPng(32, 32, 0x0078D7)},
            {folderName + "/common/skin.ini", MarkedWhenNeeded(common)},
            {folderName + "/editor/images/gutter.png", SolidPng(16, 16, 0xF0F0F0)},
            {folderName + "/editor/skin.ini", std::string(kEditorSkin)},
            {folderName + "/main/images/app.png", SolidPng(32, 32, 0x0078D7)},
            {folderName + "/main/images/button.png", SolidPng(16, 16, 0xF0F0F0)},
            {folderName + "/main/skin.ini", std::string(kMainSkin)}};
}

std::string WithDescription(std::string_view skinFile, const std::string& displayName) {
    // The scan below looks for single bytes such as "\n" and "[", which in UTF-16 are halves of
    // two-byte units.
    if (skinFile.compare(0, 2, "\xFF\xFE") == 0 || skinFile.compare(0, 2, "\xFE\xFF") == 0)
        throw ToolError(kExitNegative,
                        "the theme's common skin.ini is UTF-16, which new --from does not rewrite");
    const std::string_view newline =
        skinFile.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    std::string out;
    bool inSkin = false;
    bool done = false;
    bool skinSeen = false;
    for (std::size_t begin = 0; begin < skinFile.size();) {
        const std::size_t end = std::min(skinFile.find('\n', begin), skinFile.size());
        const std::string_view line = skinFile.substr(begin, end - begin);
        // The mark is skipped on the first line, or a "[Skin]" there would not be seen to begin
        // with "[".
        const std::string_view content =
            Trimmed(line.substr(begin == 0 && line.compare(0, 3, kUtf8Bom) == 0 ? 3 : 0));
        const std::size_t next = end < skinFile.size() ? end + 1 : end;
        if (!content.empty() && content.front() == '[') {
            const std::size_t close = content.find(']');
            // Blanks inside the brackets and letter case do not matter, so "[ skin ]" matches. A
            // header without "]" counts as some other section and still ends [Skin].
            const bool skin =
                close != std::string_view::npos &&
                EqualsIgnoringAsciiCase(Trimmed(content.substr(1, close - 1)), "Skin");
            // The first [Skin] ended without a Description, so one goes in as its last line,
            // before the header that is copied below.
            if (inSkin && !done) {
                out += "Description=" + displayName + std::string(newline);
                done = true;
            }
            // Only the first [Skin] section is read.
            inSkin = skin && !skinSeen;
            skinSeen = skinSeen || skin;
        } else if (inSkin && !done) {
            // A commented-out ";Description=x" does not match, since its key still carries the
            // ";". Once one line is replaced, later ones are copied unchanged.
            const std::size_t equals = content.find('=');
            if (equals != std::string_view::npos &&
                EqualsIgnoringAsciiCase(Trimmed(content.substr(0, equals)), "Description")) {
                out += (begin == 0 && line.compare(0, 3, kUtf8Bom) == 0 ? std::string(kUtf8Bom)
                                                                        : std::string()) +
                       "Description=" + displayName +
                       (end < skinFile.size() ? std::string(newline) : "");
                done = true;
                begin = next;
                continue;
            }
        }
        out += skinFile.substr(begin, next - begin);
        begin = next;
    }
    // Here the first [Skin] ran to the end of the file. Its last line may lack a line end, and the
    // new key must not be joined to it.
    if (!done && skinSeen) {
        if (!out.empty() && out.back() != '\n') out += newline;
        out += "Description=" + displayName + std::string(newline);
    } else if (!done) {
        // Without a [Skin], one is put at the front, but after the mark, which counts only as the
        // first bytes. An empty file also comes here and becomes just that section.
        const bool bom = out.compare(0, 3, kUtf8Bom) == 0;
        out.insert(bom ? 3 : 0, "[Skin]" + std::string(newline) + "Description=" + displayName +
                                    std::string(newline) + std::string(newline));
    }
    return MarkedWhenNeeded(std::move(out));
}

}  // namespace veneerkit::tool
