#include "checks/value_kind.h"

#include <algorithm>
#include <iterator>

#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

bool IsHexDigit(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') ||
           (unit >= u'A' && unit <= u'F');
}

bool IsDecimalByte(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    const auto last = text.find_last_not_of(u' ');
    if (first == std::u16string_view::npos || last - first + 1 > 3) return false;
    int value = 0;
    for (const char16_t unit : text.substr(first, last - first + 1)) {
        if (unit < u'0' || unit > u'9') return false;
        value = value * 10 + (unit - u'0');
    }
    return value <= 255;
}

}  // namespace

bool IsWellFormedColour(std::u16string_view text) {
    std::u16string_view hex = text;
    if (!hex.empty() && hex.front() == u'#') hex.remove_prefix(1);
    if (hex.size() == 6 && std::all_of(hex.begin(), hex.end(), IsHexDigit)) return true;
    std::u16string_view triple = text;
    const std::u16string folded = NormalizeName(text.substr(0, 4));
    if (folded == u"rgb(") {
        if (triple.back() != u')') return false;
        triple = triple.substr(4, triple.size() - 5);
    }
    for (int part = 0; part < 3; ++part) {
        const auto comma = triple.find(u',');
        if ((part < 2) == (comma == std::u16string_view::npos)) return false;
        if (!IsDecimalByte(triple.substr(0, comma))) return false;
        triple.remove_prefix(comma == std::u16string_view::npos ? triple.size() : comma + 1);
    }
    return true;
}

bool LooksLikeColour(const std::u16string& key, const std::u16string& value) {
    const std::u16string foldedKey = NormalizeName(key);
    return foldedKey.find(u"color") != std::u16string::npos ||
           foldedKey.find(u"colour") != std::u16string::npos || value.front() == u'#' ||
           NormalizeName(std::u16string_view(value).substr(0, 4)) == u"rgb(";
}

bool LooksLikeFilePath(const std::u16string& value) {
    static const std::u16string_view kExtensions[] = {
        u"png",  u"bmp", u"jpg", u"jpeg", u"gif", u"ico", u"cur", u"ani",  u"svg",
        u"webp", u"ttf", u"otf", u"wav",  u"ini", u"txt", u"xml", u"json", u"dat"};
    if (value.find_first_of(u"\\/") != std::u16string::npos) return true;
    const auto dot = value.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0) return false;
    const std::u16string extension = NormalizeName(std::u16string_view(value).substr(dot + 1));
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) !=
           std::end(kExtensions);
}

}  // namespace veneerkit::tool
