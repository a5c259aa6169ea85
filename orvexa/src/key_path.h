#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvexa {

// The registry's limits: 255 units to a key name, 16383 to a value name, 512 levels of keys.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;
constexpr std::size_t kMaxKeyDepth = 512;

// The key names of a "\"-separated path; a leading, trailing or doubled "\" adds no empty name.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path);

// Whether every name is within the length limit.
bool KeyNamesFit(const std::vector<std::u16string>& names);

}  // namespace orvexa
