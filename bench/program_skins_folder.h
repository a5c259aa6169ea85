// The folder "skins" beside the running benchmark, where the library looks for themes when a
// host starts; emptied when made and removed when destroyed.
#pragma once

#include <filesystem>
#include <string>

namespace veneerkit::bench {

class ProgramSkinsFolder {
public:
    ProgramSkinsFolder();
    ~ProgramSkinsFolder();
    ProgramSkinsFolder(const ProgramSkinsFolder&) = delete;
    ProgramSkinsFolder& operator=(const ProgramSkinsFolder&) = delete;

    // Writes text to a file under the folder, e.g. "Theme/common/skin.ini", making its folders.
    void Write(const std::string& relative, const std::string& text) const;
    std::filesystem::path PathOf(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace veneerkit::bench
