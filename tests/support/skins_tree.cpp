/*
 * Lays out the skins folder beside the test program, fills it with theme files and empties the
 * settings store that ORVEXA_HOME names. Both constructors make the folder and clear the store, so
 * a tree must exist before a test writes settings it wants to keep.
 */
#include "skins_tree.h"

#include <cstdlib>
#include <system_error>

#include "temp_folder.h"
#include "text.h"

namespace veneerkit::test {

SkinsTree::SkinsTree() : root_(ProgramFolder() / "skins") {
    // Clears what an earlier run that did not reach its destructor may have left.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    EmptySettingsStore();
}

SkinsTree::SkinsTree(LeftToTheFoldersMaker)
    : root_(ProgramFolder() / "skins"), removeWhenDestroyed_(false) {
    std::filesystem::create_directories(root_);
    EmptySettingsStore();
}

SkinsTree::~SkinsTree() {
    if (!removeWhenDestroyed_) return;
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void SkinsTree::AddTheme(const std::string& folder, const std::string& displayName,
                         std::string_view commonBody) {
    // Folder "Ocean" gives Ocean/common/skin.ini. commonBody follows the Description line
    // directly, so keys before its first header still belong to [Skin].
    Write(folder + "/common/skin.ini",
          "[Skin]\r\nDescription=" + displayName + "\r\n" + std::string(commonBody));
}

void SkinsTree::Write(const std::string& relative, std::string_view bytes) {
    WriteFile(root_ / std::filesystem::u8path(relative), bytes);
}

std::u16string SkinsTree::LibraryPath(const std::string& relative, bool trailingSeparator) const {
    // On Windows this turns "Ocean/main" into "Ocean\main"; elsewhere the slash is already the
    // native separator.
    auto path = (root_ / std::filesystem::u8path(relative)).make_preferred();
    std::u16string text = path.u16string();
    if (trailingSeparator)
        text += static_cast<char16_t>(std::filesystem::path::preferred_separator);
    return text;
}

void SetStoreHome(const std::filesystem::path& folder) {
#if defined(_WIN32)
    // _wputenv updates the process environment too, which the library and child processes read.
    static std::wstring setting;
    setting = L"ORVEXA_HOME=" + folder.wstring();
    _wputenv(setting.c_str());
#else
    setenv("ORVEXA_HOME", folder.c_str(), 1);
#endif
}

void EmptySettingsStore() {
    const char* home = std::getenv("ORVEXA_HOME");
    // Without a named store there is no folder to empty.
    if (home == nullptr || *home == '\0') return;
    std::error_code ignored;
    // Removes the entries but keeps the folder itself. One that cannot be opened gives an empty
    // listing, so a store not yet made is no error.
    for (const auto& entry : std::filesystem::directory_iterator(home, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace veneerkit::test
