/*
 * Lints themes on one worker thread and gives the window only the result it asked for last. Start
 * puts a numbered request into a single slot and wakes Run, which lints it, stores the summary
 * under the same number and posts a message, upon which the window can call Take. The slot, the
 * result, the counter and the stop flag are shared between the threads and guarded by mutex_.
 */
#include "theme_linter.h"

#include <filesystem>
#include <utility>

#include "checks/lint_rules.h"
#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "theme_files/theme_file_reader.h"
#include "theme_files/theme_folder.h"

namespace viewer {

namespace {

using veneerkit::tool::LintFinding;
using veneerkit::tool::LintReport;
using veneerkit::tool::Severity;
using veneerkit::tool::ThemeSchema;

// A schema names every key of a host's modules; no real one comes near this.
constexpr std::uintmax_t kSchemaLimit = 4u << 20;

// wchar_t is 16 bits wide on Windows, so copying unit by unit keeps surrogate pairs whole.
std::u16string Units(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}
std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring Wide(const std::string& utf8) {
    // The first call only counts the units and the second writes them. The length is passed
    // explicitly, so no terminator is counted.
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// A schema is optional: with no file, a refused one or one that does not parse, Lint goes on
// without it.
std::optional<ThemeSchema> ReadSchema(const std::wstring& file) {
    if (file.empty()) return std::nullopt;
    const auto read = veneerkit::tool::ReadThemeFile(std::filesystem::path(file), kSchemaLimit);
    if (read.refusal) return std::nullopt;
    try {
        return veneerkit::tool::ParseThemeSchema(read.bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::wstring Counted(std::size_t count, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

std::wstring Place(const LintFinding& finding) {
    std::wstring place = Wide(std::u16string_view(finding.file));
    for (wchar_t& unit : place)
        if (unit == L'/') unit = L'\\';
    if (finding.line != 0)
        place += L":" + std::to_wstring(finding.line) + L":" + std::to_wstring(finding.column);
    return place;
}

// "[Editor] Selection = "#3A3F4" is not a colour (...): the host gets #3A3FF4" as what was drawn:
// "[Editor] Selection = "#3A3F4" drawn as #3A3FF4"; a message of another shape as it is.
std::wstring Misread(const std::string& message) {
    const std::size_t written = message.find(" is not a colour");
    const std::size_t gets = message.rfind("the host gets ");
    if (written == std::string::npos || gets == std::string::npos || gets < written)
        return Wide(message);
    const std::size_t drawn = gets + std::string_view("the host gets ").size();
    // The colour ends at the next comma; without one the count is larger than what is left, and
    // substr takes the rest.
    return Wide(message.substr(0, written) + " drawn as " +
                message.substr(drawn, message.find(',', drawn) - drawn));
}

LintSummary Summarise(const LintReport& report) {
    // Indexed by the numeric value of Severity, which therefore has to stay within 0 to 2.
    std::size_t counts[3] = {};
    LintSummary summary;
    for (const LintFinding& finding : report.findings) {
        ++counts[static_cast<int>(finding.severity)];
        if (finding.severity == Severity::error && summary.firstError.empty())
            summary.firstError = Place(finding) + L": " + Wide(finding.message);
        // Apart from the test above, so one finding can be both the first error and a misread
        // colour.
        if (finding.kind == "bad-colour")
            summary.misreadColours.push_back(Misread(finding.message));
    }
    summary.counts = Counted(counts[static_cast<int>(Severity::error)], L"error", L"errors") +
                     L", " +
                     Counted(counts[static_cast<int>(Severity::warning)], L"warning", L"warnings") +
                     L", " + Counted(counts[static_cast<int>(Severity::note)], L"note", L"notes");
    return summary;
}

LintSummary Lint(const std::wstring& themeFolder, const std::wstring& schemaFile) {
    const std::optional<ThemeSchema> schema = ReadSchema(schemaFile);
    veneerkit::tool::ThemeFolder theme;
    theme.folder = Units(themeFolder);
    // The last part of the path, "ocean" for "C:\skins\ocean"; a trailing separator would leave
    // the name empty.
    theme.name = theme.folder.substr(theme.folder.find_last_of(u"\\/") + 1);
    LintReport report;
    // An exception that left the worker's thread function would end the program, so a failed lint
    // is reported in place of the counts.
    try {
        veneerkit::tool::LintTheme(theme, report, schema ? &*schema : nullptr);
    } catch (const std::exception& error) {
        LintSummary failed;
        failed.counts = L"not checked: " + Wide(std::string(error.what()));
        return failed;
    }
    return Summarise(report);
}

}  // namespace

ThemeLinter::ThemeLinter(HWND window, UINT message)
    : window_(window), message_(message), worker_(&ThemeLinter::Run, this) {}

ThemeLinter::~ThemeLinter() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    // Waits for a lint in progress, as the worker uses the other members until it returns.
    worker_.join();
}

void ThemeLinter::Start(const std::wstring& themeFolder, const std::wstring& schemaFile) {
    {
        const std::lock_guard lock(mutex_);
        // Replaces a request not yet begun: if 2 and 3 are asked for while 1 runs, the worker goes
        // from 1 straight to 3.
        pending_ = Request{themeFolder, schemaFile, ++lastAsked_};
    }
    asked_.notify_one();
}

std::optional<LintSummary> ThemeLinter::Take() {
    const std::lock_guard lock(mutex_);
    // With 3 asked for last, the result of 1 is withheld and stays until a later one overwrites
    // it.
    if (!done_ || done_->first != lastAsked_) return std::nullopt;
    // Empties the slot, so each result is handed out once.
    return std::exchange(done_, std::nullopt)->second;
}

void ThemeLinter::Run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            // The condition covers a wake-up without cause and a request made before the wait
            // began.
            asked_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
            if (stopping_) return;
            request = std::move(*std::exchange(pending_, std::nullopt));
        }
        // Runs without the lock, so Start and Take do not wait for a lint.
        LintSummary summary = Lint(request.themeFolder, request.schemaFile);
        {
            const std::lock_guard lock(mutex_);
            done_.emplace(request.number, std::move(summary));
        }
        // Posted after the result is stored, so the window finds it on arrival. Posting does not
        // wait for the window, which may itself be waiting in the destructor's join.
        PostMessageW(window_, message_, 0, 0);
    }
}

}  // namespace viewer
