/*
 * Ties a "skins" folder beside the executable to an object's lifetime: by default the constructor
 * empties and creates it, Write fills it and the destructor deletes it. With Lifetime::kept,
 * neither end touches it.
 */
#include "program_skins_folder.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/platform.h"

namespace veneerkit::bench {

ProgramSkinsFolder::ProgramSkinsFolder(Lifetime lifetime)
    : root_(std::filesystem::path(platform::ExecutablePath()).parent_path() / "skins"),
      lifetime_(lifetime) {
    // An empty parent path joined with "skins" is just "skins"; stopping here keeps remove_all off
    // a folder of that name in the working directory.
    if (root_ == "skins") throw std::runtime_error("the program's own folder is unknown");
    if (lifetime_ == Lifetime::kept) return;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

ProgramSkinsFolder::~ProgramSkinsFolder() {
    if (lifetime_ == Lifetime::thisRun) Remove();
}

void ProgramSkinsFolder::Remove() const {
    // The destructor calls this, and an exception escaping it would end the program, so a failed
    // removal is ignored.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ProgramSkinsFolder::Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = PathOf(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path ProgramSkinsFolder::PathOf(const std::string& relative) const {
    // An absolute argument would replace root_ in this join.
    return (root_ / relative).make_preferred();
}

}  // namespace veneerkit::bench
