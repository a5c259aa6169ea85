#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The names of the files that a write fills before renaming them over the store file. Each write
// takes a name no earlier one used, so that a file left by a crash or planted there never stands
// in a writer's way.
namespace orvexa {

// "store.tmp-" and 16 random hexadecimal digits.
std::string NewTemporaryName();

// Whether the file name, in the system's units, is one that NewTemporaryName gives.
bool IsTemporaryName(std::basic_string_view<std::filesystem::path::value_type> name);

}  // namespace orvexa
