#include "skin/skin_loader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ini/ini_reader.h"
#include "ini/profile_file.h"
#include "ini/profile_lines.h"
#include "ini/reached_sections.h"
#include "platform/platform.h"
#include "skin/current_theme.h"
#include "skin/shared_tables.h"

namespace veneerkit {

namespace {

constexpr std::size_t kLongestText = UINT32_MAX;

// Builds a skin table straight from a file's lines as the parse splits them: the sections a read
// by name reaches, each line read as its section's delivered text would be.
class SkinLineSink {
public:
    SkinLineSink(bool keysAlone, std::u16string text) : builder_(keysAlone, std::move(text)) {}

    void Header(std::u16string_view name, const ProfileLinePlace&) {
        namedHeader_ |= !name.empty();
        // Section 0 is that of the lines before the first header, which is no section to a read
        // by name; the builder's sections follow it.
        const std::size_t next = reached_.count();
        const std::size_t reached = reached_.Reach(name, [this](std::size_t i) {
            return i == 0 ? std::u16string_view() : builder_.SectionName(i - 1);
        });
        collecting_ = reached == next && reached != 0;
        if (collecting_) builder_.BeginSection(name);
    }
    void Line(std::u16string_view key, std::optional<std::u16string_view> value,
              const ProfileLinePlace& place) {
        // A line cut to nothing by a NUL is not delivered.
        if (!collecting_ || (key.empty() && !value)) return;
        if (place.plain) {
            builder_.AddKey(key, value.value_or(std::u16string_view()));
            return;
        }
        const auto [name, text] = ReadEntry(key, value);
        builder_.AddKey(name, text);
    }
    void Comment(std::u16string_view, const ProfileLinePlace&) {}
    void Ignored(IgnoredLineReason, const ProfileLinePlace&) {}
    bool Finished() const { return false; }

    // Starts the unnamed section of the lines before the first header, present in any file that
    // is not empty.
    void BeginFile() {
        reached_.Reach(u"", [](std::size_t) { return std::u16string_view(); });
    }
    bool namedHeader() const { return namedHeader_; }
    SkinTableBuilder& builder() { return builder_; }

private:
    SkinTableBuilder builder_;
    ReachedSections reached_;
    bool collecting_ = false;
    bool namedHeader_ = false;
};

// False when the file lists no section: target is left as it was then. A file still at the
// version target was built from, source, is not read again: target stands as it is. Nor is a
// common file (keysAlone) another module read at the version it has now: target shares the table
// that module built.
bool LoadSkinFile(const std::u16string& path, SkinTable& target, std::optional<SkinSource>& source,
                  bool keysAlone) {
    const bool sameFile = source && source->path == path;
    if (sameFile || keysAlone) {
        if (const std::optional<platform::FileVersion> version = platform::FindFileVersion(path)) {
            if (sameFile && *version == source->version) return true;
            if (keysAlone) {
                if (std::optional<SkinTable> shared = FindSharedTable(path, *version)) {
                    target = *shared;
                    source = SkinSource{path, *version};
                    return true;
                }
            }
        }
    }
    ProfileTextRead read = ReadProfileText(path);
    // A text the table's lengths cannot count is one no host could load either.
    if (!read.text || read.text->text.size() >= kLongestText) return false;
    const std::size_t size = read.text->text.size();
    // Room for a key a line, as most lines of a file written on any system end in a LF; a key's
    // line takes two units at least, so a file of empty lines reserves no more than half as many.
    SkinLineSink sink(keysAlone, std::move(read.text->text));
    sink.builder().Reserve(0, std::min(read.lineFeeds, size / 2) + 1);
    if (size > 0) sink.BeginFile();
    ScanProfileLines(sink.builder().Text(), sink);
    if (!sink.namedHeader()) return false;
    source.reset();
    target = sink.builder().Build();
    if (read.settledVersion) {
        source = SkinSource{path, *read.settledVersion};
        if (keysAlone) ShareTable(path, *read.settledVersion, target);
    }
    return true;
}

}  // namespace

std::u16string GetCommonFolder(SkinContext& context) {
    return GetCurrentThemeFolder(context) + u"common" + platform::PathSeparator();
}

std::u16string GetModuleFolder(SkinContext& context) {
    return GetCurrentThemeFolder(context) + context.moduleName + platform::PathSeparator();
}

bool LoadSkins(SkinContext& context, std::u16string_view name) {
    context.moduleName = name;
    GetCurrentThemeName(context, true);
    return LoadCurrentThemeSkins(context);
}

bool LoadCurrentThemeSkins(SkinContext& context) {
    if (!LoadCommonSkin(context, GetCommonFolder(context) + u"skin.ini")) return false;
    return LoadModuleSkin(context, GetModuleFolder(context) + u"skin.ini");
}

bool LoadCommonSkin(SkinContext& context, const std::u16string& path) {
    context.fileAnswers.Forget();
    return LoadSkinFile(path, context.commonSkin, context.commonSource, true);
}

bool LoadModuleSkin(SkinContext& context, const std::u16string& path) {
    context.fileAnswers.Forget();
    return LoadSkinFile(path, context.moduleSkin, context.moduleSource, false);
}

bool LoadSkinDocument(const std::shared_ptr<const ProfileDocument>& document, SkinTable& target,
                      bool keysAlone) {
    if (document == nullptr || document->SectionNames().empty()) return false;
    SkinTableBuilder builder(keysAlone);
    builder.Reserve(document->SectionCount(), document->EntryCount());
    for (std::size_t index = 0; index < document->SectionCount(); ++index) {
        // The unnamed section of the lines before the first header is no section to a read by
        // name.
        if (document->SectionName(index).empty()) continue;
        builder.BeginSection(document->SectionName(index));
        const std::u16string_view lines = document->Entries(document->SectionAt(index));
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = lines.find(u'\0', at);
            const auto [name, value] = ReadEntry(lines.substr(at, end - at));
            builder.AddKey(name, value);
            at = end + 1;
        }
    }
    target = builder.Build();
    return true;
}

}  // namespace veneerkit
