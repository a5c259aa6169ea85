/*
 * Turns the viewer's command line into ViewerOptions, and quotes single arguments for a command
 * line that is to be parsed again. Options come in pairs of name and value; the first one that is
 * unknown or lacks a value ends the parse with an error and no options.
 */
#include "command_line.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <memory>

namespace viewer {

const wchar_t kMirrorOption[] = L"--mirror-of";

namespace {

// CommandLineToArgvW returns the array and its strings as one block, which a single LocalFree
// releases.
struct ArgvFreer {
    void operator()(LPWSTR* argv) const { LocalFree(argv); }
};

}  // namespace

std::optional<ViewerOptions> ParseCommandLine(const wchar_t* commandLine, std::wstring& error) {
    int count = 0;
    std::unique_ptr<LPWSTR, ArgvFreer> argv(CommandLineToArgvW(commandLine, &count));
    if (!argv) {
        error = L"cannot read the command line";
        return std::nullopt;
    }
    ViewerOptions options;
    // Starts after the program's name. A repeated option overwrites the earlier value.
    for (int i = 1; i < count; ++i) {
        const std::wstring option = argv.get()[i];
        std::wstring* target = nullptr;
        if (option == L"--skins") target = &options.skinsFolder;
        if (option == L"--theme") target = &options.theme;
        if (option == kMirrorOption) target = &options.mirroredFolder;
        if (target == nullptr) {
            error = L"unknown argument " + option +
                    L" (usage: veneerkit-viewer [--skins DIR] "
                    L"[--theme NAME|FOLDER])";
            return std::nullopt;
        }
        // An empty value is refused, since an empty field in ViewerOptions means the option was
        // not given.
        if (i + 1 >= count || argv.get()[i + 1][0] == L'\0') {
            error = option + L" needs a value";
            return std::nullopt;
        }
        *target = argv.get()[++i];
    }
    return options;
}

std::wstring QuoteArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t unit : argument) {
        if (unit == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a quote, there they are doubled.
        quoted.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += unit;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace viewer
