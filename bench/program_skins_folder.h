// The folder "skins" beside the running benchmark, where the library looks for themes when a
// host starts.
#pragma once

#include <filesystem>
#include <string>

namespace veneerkit::bench {

class ProgramSkinsFolder {
public:
    // What becomes of the folder: made empty now and removed at the end, or left as it is, for a
    // run of the program that finds what an earlier one wrote.
    enum class Lifetime { thisRun, kept };

    explicit ProgramSkinsFolder(Lifetime lifetime = Lifetime::thisRun);
    ~ProgramSkinsFolder();
    ProgramSkinsFolder(const ProgramSkinsFolder&) = delete;
    ProgramSkinsFolder& operator=(const ProgramSkinsFolder&) = delete;

    // Writes text to a file under the folder, e.g. "Theme/common/skin.ini", making its folders.
    void Write(const std::string& relative, const std::string& text) const;
    std::filesystem::path PathOf(const std::string& relative) const;

    // Removes the folder now.
    void Remove() const;

private:
    std::filesystem::path root_;
    Lifetime lifetime_;
};

}  // namespace veneerkit::bench
