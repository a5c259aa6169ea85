// A separate process for store_fault_test, so that the store sees real processes die and contend.
//
//   store_fault_child theme-writer
//       Writes the theme names of store_fault_names.h in turn through SetThemeName, for ever;
//       writes one byte to stdout after the first write, so the parent knows writing is under way.
//   store_fault_child mixed INDEX MILLISECONDS
//       For that long: writes its own value "child<INDEX>" under "\StoreFault" through Orvexa
//       (the data is the count of writes so far), reads "Theme" through GetThemeName and checks it
//       is one of the names, and (even indexes) writes a theme name too. Prints its last count.
//       Exits 1 on a failed write, 2 on a torn read.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvexa_api.h"
#include "store_fault_names.h"
#include "text.h"
#include "veneerkit_api.h"

namespace {

using namespace veneerkit::test;

int WriteThemesForEver(const VeneerkitApi& api) {
    const auto names = StoreFaultThemeNames();
    for (std::size_t n = 0;; ++n) {
        if (api.SetThemeName(Arg(names[n % names.size()])) != 1) return 1;
        if (n == 0) {
            std::fputc('w', stdout);
            std::fflush(stdout);
        }
    }
}

int Mix(const VeneerkitApi& api, int index, int milliseconds) {
    const OrvexaApi store;
    if (!store.bound()) return 3;

    const auto names = StoreFaultThemeNames();
    const std::u16string valueName = Utf8ToU16("child" + std::to_string(index));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    long count = 0;
    while (std::chrono::steady_clock::now() < end) {
        const std::u16string data = Utf8ToU16(std::to_string(count + 1));
        orvexa_key key = nullptr;
        if (store.OrvexaCreateKey(kStoreFaultRoot, Arg(u"\\StoreFault"), 0, nullptr, 0, 0xF003F,
                                  nullptr, &key, nullptr) != 0)
            return 1;
        const int32_t written = store.OrvexaSetValue(
            key, Arg(valueName), 0, 1, reinterpret_cast<const uint8_t*>(data.c_str()),
            static_cast<uint32_t>((data.size() + 1) * sizeof(char16_t)));
        store.OrvexaCloseKey(key);
        if (written != 0) return 1;
        ++count;

        if (!IsStoreFaultThemeName(Text(api.GetThemeName()))) return 2;
        if (index % 2 == 0 && api.SetThemeName(Arg(names[count % names.size()])) != 1) return 1;
    }
    std::printf("%ld\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const VeneerkitApi api;
    if (!api.library.loaded()) return 3;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "theme-writer") return WriteThemesForEver(api);
    if (mode == "mixed" && argc == 4) return Mix(api, std::atoi(argv[2]), std::atoi(argv[3]));
    return 4;
}
