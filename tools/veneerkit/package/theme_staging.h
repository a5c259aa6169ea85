// The install transaction. A theme is written in full into a temporary folder beside the skins
// folder, never inside it, so the catalogue cannot list it half-made; one rename then moves it
// in. A failure or a kill at any point before that rename leaves the skins folder as it was
// (a kill leaves the temporary folder beside it, named ".veneerkit-install-...").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/new_file.h"

namespace veneerkit::tool {

class ThemeStaging {
public:
    // A fresh temporary folder beside skinsFolder, holding an empty theme folder of that name
    // (UTF-8); a ToolError when it cannot be made.
    ThemeStaging(const std::filesystem::path& skinsFolder, const std::string& folderName);
    // Removes what is left of the temporary folder.
    ~ThemeStaging();
    ThemeStaging(const ThemeStaging&) = delete;
    ThemeStaging& operator=(const ThemeStaging&) = delete;

    // relative is "/"-separated, inside the theme folder; folders before it are made as needed.
    void MakeFolder(std::string_view relative);
    // Creates the file, failing when anything is there already; write is called with what appends
    // bytes to it.
    template <typename Write>
    void WriteFile(std::string_view relative, Write write) {
        FileWriter file(PathOf(relative));
        write([&](std::string_view bytes) { file.Append(bytes); });
        file.Close();
    }

    // Moves the theme folder into the skins folder, where nothing may bear its name.
    void Commit();
    // Puts the theme folder in place of the folder of the skins folder at replaced (which has the
    // theme's name), then removes that one.
    void CommitReplacing(const std::filesystem::path& replaced);
    // The theme's folder in the skins folder, once committed.
    const std::filesystem::path& target() const { return target_; }

private:
    class FileWriter {
    public:
        explicit FileWriter(const std::filesystem::path& path);
        FileWriter(const FileWriter&) = delete;
        FileWriter& operator=(const FileWriter&) = delete;
        void Append(std::string_view bytes);
        void Close();

    private:
        std::filesystem::path path_;
        std::error_code opened_;
        platform::NewFile file_;
    };

    std::filesystem::path PathOf(std::string_view relative) const;

    std::filesystem::path staging_;
    std::filesystem::path theme_;
    std::filesystem::path target_;
    bool keepsReplaced_ = false;
};

// The first link in the folder's tree, the folder too, that this system cannot delete without
// deleting what it leads to (a Unix link under Wine), if there is one.
std::optional<std::filesystem::path> FindUndeletableLink(const std::filesystem::path& folder);

// Takes a theme folder out of the skins folder in one rename, to a temporary folder beside it,
// then deletes it there, deleting each link itself, never entering one; a folder that is a link
// is deleted alone. A ToolError, before anything is moved, when a link in it cannot be deleted
// alone (FindUndeletableLink), or when the rename fails; a folder left beside the skins folder
// when the deletion cannot finish is named in the error.
void RemoveThemeFolder(const std::filesystem::path& folder);

}  // namespace veneerkit::tool
