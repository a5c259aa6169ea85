#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "checks/schema_basis.h"
#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/result_writers.h"
#include "pages/preview_page.h"
#include "platform/folder_watch.h"
#include "platform/loopback_socket.h"
#include "platform/paths.h"
#include "platform/utf8_text.h"
#include "serve/page_server.h"
#include "theme/theme_catalogue.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

namespace {

using namespace std::chrono_literals;

// Saving is often several writes (a file aside, then a rename): the page is made once they stop.
constexpr auto kSettleTime = 100ms;
// When the theme's folder cannot be watched (renamed away, not yet back), how often to try again.
constexpr auto kRetryTime = 500ms;

struct WatchArguments {
    std::optional<std::string> theme;  // display or folder name; the selected theme when not set
};

// Whether something changed since the last Take, for the watch's thread to tell this one.
class ChangeSignal {
public:
    void Tell() {
        {
            const std::lock_guard lock(mutex_);
            changed_ = true;
        }
        wake_.notify_one();
    }
    // Waits up to timeout for a change; whether there was one, which is then taken.
    bool Take(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        const bool changed = wake_.wait_for(lock, timeout, [this] { return changed_; });
        changed_ = false;
        return changed;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool changed_ = false;
};

std::string CountsOf(const LintReport& report) {
    std::size_t counts[3] = {};
    for (const LintFinding& finding : report.findings) ++counts[static_cast<int>(finding.severity)];
    return std::to_string(counts[static_cast<int>(Severity::error)]) + " error(s), " +
           std::to_string(counts[static_cast<int>(Severity::warning)]) + " warning(s), " +
           std::to_string(counts[static_cast<int>(Severity::note)]) + " note(s)";
}

// A line the reader gets at once, not when the program ends: the watch runs until stopped.
void PrintNow(const std::string& line) {
    PrintLine(line);
    std::fflush(stdout);
}

// The schema as it is now; a schema that cannot be read leaves the theme checked without one.
std::optional<ChosenSchema> SchemaNow(const Command& command, const CommandSetting& setting,
                                      std::string& trouble) {
    try {
        return ChooseSchema(command.schemaFile, setting.shownSkinsFolder);
    } catch (const ToolError& error) {
        trouble = std::string("; ") + error.what() + ", so it is not checked against";
        return std::nullopt;
    }
}

// Publishes the page of one save; its line: what lint finds, and the first finding.
std::string Redraw(const ThemeFolder& theme, const Command& command, const CommandSetting& setting,
                   PageServer& server, const std::string& what) {
    std::string trouble;
    const std::optional<ChosenSchema> schema = SchemaNow(command, setting, trouble);
    std::string line = what + ": ";
    try {
        // As lint and preview check: the host's schema, else what the other themes set.
        SchemaBasis schemas = schema ? SchemaBasis(schema->schema, schema->shownFile)
                                     : SchemaBasis::OtherInstalledThemes();
        ImageEmbedder images;
        std::string page = ThemePreviewPage(theme, images, &schemas);
        LintReport report;
        LintTheme(theme, report, schemas);
        line += CountsOf(report) + trouble;
        const auto firstError = std::find_if(
            report.findings.begin(), report.findings.end(),
            [](const LintFinding& finding) { return finding.severity == Severity::error; });
        if (firstError != report.findings.end())
            line += "; first error: " + FindingLine(setting.shownSkinsFolder, *firstError);
        else if (!report.findings.empty())
            line += "; first: " + FindingLine(setting.shownSkinsFolder, report.findings.front());
        server.Publish(std::move(page), line);
    } catch (const std::exception& error) {
        // The page shown stays the last one made.
        line += std::string("the page cannot be made: ") + error.what();
    }
    return line;
}

std::filesystem::path SchemaPath(const Command& command) {
    if (command.schemaFile)
        return std::filesystem::path(
            platform::NativePath(platform::DecodeUtf8(*command.schemaFile)));
    return std::filesystem::path(
        platform::NativePath(GetSkinsFolder() + std::u16string(kThemeSchemaFileName)));
}

CommandOutcome RunWatch(const WatchArguments& arguments, const Command& command,
                        const CommandSetting& setting) {
    if (setting.format != OutputFormat::text) throw ToolError(kExitUsage, "watch writes text only");
    const ThemeFolder theme = arguments.theme
                                  ? FindThemeFolder(platform::DecodeUtf8(*arguments.theme))
                                  : SelectedThemeFolder();
    std::error_code error;
    std::unique_ptr<platform::LoopbackListener> listener = platform::LoopbackListener::Open(error);
    if (!listener) throw ToolError(kExitNegative, "cannot listen on 127.0.0.1: " + error.message());
    PageServer server(std::move(listener));
    const std::filesystem::path folder(platform::NativePath(theme.folder));
    const std::filesystem::path schemaFile = SchemaPath(command);

    ChangeSignal signal;
    platform::FolderWatch watch;
    const auto startWatch = [&] {
        return watch.Start(folder, {schemaFile}, [&signal] { signal.Tell(); });
    };
    bool watching = startWatch();
    const std::string loaded = Redraw(theme, command, setting, server, "loaded");
    PrintNow("watching " + platform::EncodeUtf8(theme.name) + " at " + server.Address() +
             " (every save redraws it; Ctrl+C stops)");
    PrintNow(loaded);
    for (std::size_t save = 1;;) {
        if (!watching) {
            std::this_thread::sleep_for(kRetryTime);
            if (!(watching = startWatch())) continue;
        } else if (!signal.Take(24h)) {
            continue;
        }
        while (signal.Take(kSettleTime)) {
        }
        // Watched again before the page is made, so that a save made meanwhile is seen, in a
        // folder made since too.
        watching = startWatch();
        PrintNow(Redraw(theme, command, setting, server, "save " + std::to_string(save++)));
    }
}

}  // namespace

void AddWatchCommand(CommandTable& table) {
    Command& watch = table.Add(
        "watch",
        "serve a theme's page on 127.0.0.1 and redraw it at every save of the theme or schema");
    const auto arguments = std::make_shared<WatchArguments>();
    watch.arguments->add_option("theme", arguments->theme, "theme to watch");
    AddSchemaOption(watch);
    const Command* command = &watch;
    watch.run = [arguments, command](const CommandSetting& setting) {
        return RunWatch(*arguments, *command, setting);
    };
}

}  // namespace veneerkit::tool
