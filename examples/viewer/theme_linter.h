// What lint finds in the theme the window shows, found on a thread of its own so that a redraw
// never waits for it: the counts by severity, the first error, and the colours the library reads
// otherwise than they are written.
#ifndef VENEERKIT_VIEWER_THEME_LINTER_H
#define VENEERKIT_VIEWER_THEME_LINTER_H

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace viewer {

struct LintSummary {
    std::wstring counts;      // "1 error, 2 warnings, 0 notes"
    std::wstring firstError;  // "ocean\main\skin.ini:4:6: [Button] ...", or empty
    // Each colour the library reads otherwise: "[Editor] Selection = "#3A3F4" drawn as #3A3FF4".
    std::vector<std::wstring> misreadColours;
};

class ThemeLinter {
public:
    // Posts message to window each time a lint has ended.
    ThemeLinter(HWND window, UINT message);
    ~ThemeLinter();
    ThemeLinter(const ThemeLinter&) = delete;
    ThemeLinter& operator=(const ThemeLinter&) = delete;

    // Lints themeFolder (a folder of the skins folder) against schemaFile when it can be read;
    // a lint asked for earlier and not yet begun is dropped.
    void Start(const std::wstring& themeFolder, const std::wstring& schemaFile);
    // The summary of the lint asked for last, once it has ended; nothing before, or when a later
    // one has been asked for since.
    std::optional<LintSummary> Take();

private:
    struct Request {
        std::wstring themeFolder;
        std::wstring schemaFile;
        std::uint64_t number = 0;
    };
    void Run();

    HWND window_;
    UINT message_;
    std::mutex mutex_;
    std::condition_variable asked_;
    std::optional<Request> pending_;
    std::uint64_t lastAsked_ = 0;
    std::optional<std::pair<std::uint64_t, LintSummary>> done_;
    bool stopping_ = false;
    std::thread worker_;  // last: it starts once the rest is made
};

}  // namespace viewer

#endif
