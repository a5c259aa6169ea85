// Writes a zip archive whose bytes depend on its files alone: entries in the order given, each
// deflated at the highest level, with one fixed timestamp (1980-01-01 00:00) and the attributes of
// a plain file readable by all (0644), no extra fields and no comments.
#pragma once

#include <string>
#include <vector>

namespace veneerkit::tool {

struct PackageFile {
    std::string name;  // UTF-8, "/" between folders
    std::string bytes;
};

// The archive; files must number fewer than 65 535 and each hold less than 4 GB.
std::string WriteZip(const std::vector<PackageFile>& files);

}  // namespace veneerkit::tool
