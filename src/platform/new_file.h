// A file that this call creates, never one that was there: an install writes every file of a
// theme so, so that two entries that are one file on this system, or anything put in the
// temporary folder meanwhile, make it fail instead of one file silently taking another's place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace veneerkit::platform {

class NewFile {
public:
    // Creates the file for writing; error is set, and nothing opened, when anything at all (a
    // file, a folder, a link, even one that points nowhere) is at path.
    NewFile(const std::filesystem::path& path, std::error_code& error);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    std::error_code Append(std::string_view bytes);
    // Closes the file, with the error of its last writes.
    std::error_code Close();

private:
    std::intptr_t handle_;  // the OS's file descriptor or handle; -1 when closed
};

}  // namespace veneerkit::platform
