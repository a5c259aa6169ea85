#include "text.h"

namespace veneerkit::test {

std::u16string Text(const vk_char* text) {
    if (text == nullptr) return {};
    std::u16string out;
    for (; *text != 0; ++text) out += static_cast<char16_t>(*text);
    return out;
}

}  // namespace veneerkit::test
