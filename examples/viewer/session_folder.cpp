/*
 * Runs a copy of this executable from a temporary folder and returns its exit code. The folder is
 * made, filled and mirrored into, then the call blocks until the copy ends, and the folder is
 * removed last because Windows will not delete a running executable. A failure to set this up
 * returns 2 with error filled; once the copy has started error stays untouched, which lets the
 * caller tell the two apart.
 */
#include "session_folder.h"

#include <windows.h>

#include <vector>

#include "folder_mirror.h"
#include "platform/win32/unique_handle.h"

namespace viewer {

using veneerkit::platform::UniqueHandle;

namespace {

std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // When the buffer is too small the call cuts the path and returns the buffer's size, so
        // only a smaller length proves the path whole. The buffer grows from 260 to 520 and on.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring FileName(const std::wstring& path) {
    // Without a separator npos + 1 wraps to 0 and the whole text is the name.
    return path.substr(path.find_last_of(L"\\/") + 1);
}

std::wstring NewSessionFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH) return {};
    const std::wstring folder =
        std::wstring(temp, length) + L"veneerkit-viewer-" + std::to_wstring(GetCurrentProcessId());
    // Process ids are used again, so a folder from an earlier run may still bear this name, and
    // CreateDirectoryW fails on an existing one.
    RemoveFolderTree(folder);
    return CreateDirectoryW(folder.c_str(), nullptr) ? folder : std::wstring();
}

int RunCopy(const std::wstring& session, const ViewerOptions& options, std::wstring& error) {
    const std::wstring self = ExecutablePath();
    const std::wstring folder = ExecutableFolder();
    const std::wstring copy = session + L"\\" + FileName(self);
    for (const std::wstring& file : {self, folder + L"Veneerkit.dll", folder + L"Orvexa.dll"}) {
        if (!CopyFileW(file.c_str(), (session + L"\\" + FileName(file)).c_str(), FALSE)) {
            error = L"cannot copy " + file + L" into " + session;
            return 2;
        }
    }
    const std::wstring source = AbsoluteFolder(options.skinsFolder);
    if (!MirrorFolder(source, session + L"\\skins")) {
        error = L"cannot read the skins folder " + source;
        return 2;
    }
    std::wstring commandLine =
        QuoteArgument(copy) + L" " + kMirrorOption + L" " + QuoteArgument(source);
    if (!options.theme.empty()) commandLine += L" --theme " + QuoteArgument(options.theme);
    // CreateProcessW may write to its command line, so it gets a terminated buffer of its own.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(copy.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        error = L"cannot start " + copy;
        return 2;
    }
    UniqueHandle child(process.hProcess);
    UniqueHandle thread(process.hThread);
    WaitForSingleObject(child.get(), INFINITE);
    // Stays 2 if the exit code cannot be read.
    DWORD code = 2;
    GetExitCodeProcess(child.get(), &code);
    return static_cast<int>(code);
}

}  // namespace

std::wstring ExecutableFolder() {
    const std::wstring path = ExecutablePath();
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring AbsoluteFolder(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    // The first call counts the terminator and the second does not: "C:\skins" gives 9, then 8. A
    // result that no longer fits becomes empty. The loop stops at three characters so that "C:\"
    // keeps its separator.
    full.resize(written < length ? written : 0);
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    return full;
}

// Compares the absolute spellings without regard to case, so a relative path or a trailing
// separator makes no difference.
bool IsOwnSkinsFolder(const std::wstring& folder) {
    const std::wstring own = AbsoluteFolder(ExecutableFolder() + L"skins");
    const std::wstring chosen = AbsoluteFolder(folder);
    return CompareStringOrdinal(own.c_str(), -1, chosen.c_str(), -1, TRUE) == CSTR_EQUAL;
}

int RunInSessionFolder(const ViewerOptions& options, std::wstring& error) {
    const std::wstring session = NewSessionFolder();
    if (session.empty()) {
        error = L"cannot make a session folder in the temporary folder";
        return 2;
    }
    const int code = RunCopy(session, options, error);
    RemoveFolderTree(session);
    return code;
}

}  // namespace viewer
