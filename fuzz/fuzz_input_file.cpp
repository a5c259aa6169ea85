/*
 * Gives the fuzzers one scratch folder for each process, and turns raw input into files or UTF-16
 * text. A failure to make the folder or write a file aborts.
 */
#include "fuzz_input_file.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace veneerkit::fuzz {

const std::string& ScratchFolder() {
    // Never destroyed, so that the removal at exit can still read it.
    static const std::string* const folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "veneerkit-fuzz-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
        // only from here on.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        // The final 1 replaces a value inherited from the environment.
        setenv("ORVEXA_HOME", (pattern + "/store").c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) std::abort();
}

std::u16string Utf16FromBytes(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    // The low byte comes first: 3D D8 gives 0xD83D, a lone surrogate kept as it is.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

}  // namespace veneerkit::fuzz
