/*
 * Runs a command in a given folder through the Unix shell and reports whether it succeeded. On
 * Windows the shell leaves marker files in that folder, which the caller polls for and then
 * removes; elsewhere the status from std::system answers directly.
 */
#include "unix_shell.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace veneerkit::test {

std::string UnixPath(const std::filesystem::path& folder) {
    std::string path = folder.generic_string();
#if defined(_WIN32)
    // Cuts the two characters of the drive, so Z:/t/main becomes /t/main.
    path = path.substr(2);
    for (char& unit : path)
        if (unit == '\\') unit = '/';
#endif
    return path;
}

bool Shell(const std::filesystem::path& folder, const std::string& command) {
    const std::string script = "cd '" + UnixPath(folder) + "' && " + command;
#if defined(_WIN32)
    // Wine starts a Unix program without a handle to wait on, so it leaves a mark when done.
    const std::filesystem::path done = folder / ".shell-done";
    const std::filesystem::path succeeded = folder / ".shell-succeeded";
    // The success mark is written before the done mark, so once .shell-done exists the result is
    // settled.
    std::wstring line = L"Z:\\bin\\sh -c \"if " + std::filesystem::path(script).wstring() +
                        L"; then : > .shell-succeeded; fi; : > .shell-done\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return false;
    if (process.hProcess != nullptr) CloseHandle(process.hProcess);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    // A command still running after 20 seconds counts as failed unless its success mark is already
    // there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool result = std::filesystem::exists(succeeded);
    std::filesystem::remove(done);
    std::filesystem::remove(succeeded);
    return result;
#else
    return std::system(script.c_str()) == 0;
#endif
}

}  // namespace veneerkit::test
