#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veneerkit::test {

// A fresh folder under the system's temp folder, removed with everything in it when destroyed.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Writes bytes to path, making the folders on the way.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Folder of the running test program: where a host keeps its "skins" folder.
std::filesystem::path ProgramFolder();

}  // namespace veneerkit::test
