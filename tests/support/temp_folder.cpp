/*
 * Gives tests their places on disk: a temp folder of their own, files written with their parent
 * folders, and the folder of the running program. Failures to make a folder or write a file are
 * thrown as exceptions.
 */
#include "temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace veneerkit::test {

TempFolder::TempFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("veneerkit-test-" + std::to_string(random()));
        // Returns false when the folder already exists, so a name in use leads to another random
        // one and never to a shared folder.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temp folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened is caught here too, since writing to a failed stream leaves
    // it failed.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path ProgramFolder() {
#if defined(_WIN32)
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // Cuts the unused zeros off the buffer, which would otherwise become part of the path.
    buffer.resize(length);
    return std::filesystem::path(buffer).parent_path();
#else
    // The link names the running executable, so the working directory does not matter.
    return std::filesystem::canonical("/proc/self/exe").parent_path();
#endif
}

}  // namespace veneerkit::test
