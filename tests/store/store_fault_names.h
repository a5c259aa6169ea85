// The theme names that store_fault_test's children write, and how to tell one from a torn read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvexa/orvexa.h"

namespace veneerkit::test {

inline const orvexa_key kStoreFaultRoot =
    reinterpret_cast<orvexa_key>(static_cast<intptr_t>(static_cast<int32_t>(0x80000001u)));

// Of different lengths up to the longest storable one, so that a torn write would show.
inline std::vector<std::u16string> StoreFaultThemeNames() {
    return {u"Initial", std::u16string(1023, u'a'), u"b", std::u16string(500, u'c') + u"end",
            std::u16string(700, u'd')};
}

inline bool IsStoreFaultThemeName(const std::u16string& name) {
    for (const std::u16string& known : StoreFaultThemeNames())
        if (name == known) return true;
    return false;
}

}  // namespace veneerkit::test
