#pragma once

#include <cstdint>
#include <string_view>

namespace veneerkit {

// The decimal integer that text begins with: ASCII white space skipped, one optional sign, ASCII
// digits up to the first other unit; 0 without digits. A number beyond the 32-bit range gives
// the nearest limit, so every input has one defined answer.
std::int32_t LeadingInteger(std::u16string_view text);

// True for the white space that C's formatted input skips: space, \t, \n, \v, \f, \r.
bool IsAsciiSpace(char16_t unit);

}  // namespace veneerkit
