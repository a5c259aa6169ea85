#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace veneerkit::test {

// The folder "skins" beside the test program, as a host has it; made empty on construction and
// removed when destroyed. Also empties the settings store (ORVEXA_HOME), so each test starts with
// no theme selected.
class SkinsTree {
public:
    // For a fresh program folder deeper than MAX_PATH, whose whole tree its maker removes: the
    // skins folder is made but never removed here, since MinGW's folder listing cannot take such a
    // path (it lists the current folder instead), so a recursive removal would go astray.
    struct LeftToTheFoldersMaker {};

    SkinsTree();
    explicit SkinsTree(LeftToTheFoldersMaker);
    ~SkinsTree();
    SkinsTree(const SkinsTree&) = delete;
    SkinsTree& operator=(const SkinsTree&) = delete;

    // A theme sub-folder whose common skin.ini names it displayName, with commonBody after the
    // [Skin] section.
    void AddTheme(const std::string& folder, const std::string& displayName,
                  std::string_view commonBody = {});
    // Writes a file under the skins folder, e.g. "Ocean/main/skin.ini".
    void Write(const std::string& relative, std::string_view bytes);

    const std::filesystem::path& root() const { return root_; }
    // A path under the skins folder as the library spells it (native separators), UTF-16.
    std::u16string LibraryPath(const std::string& relative, bool trailingSeparator = false) const;

private:
    std::filesystem::path root_;
    bool removeWhenDestroyed_ = true;
};

// Makes folder the settings store's (ORVEXA_HOME), for this process and the ones it starts.
void SetStoreHome(const std::filesystem::path& folder);

// Removes every file of the settings store named by ORVEXA_HOME.
void EmptySettingsStore();

}  // namespace veneerkit::test
