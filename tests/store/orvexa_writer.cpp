// A separate process for orvexa_test: writes `count` values "writer<w>.<n>" under the key
// "Concurrency" of the current user, each through its own create, set and close, so that several
// of these running at once contend for the store. Exits with 0 when every call succeeded.
#include <cstdlib>
#include <string>

#include "orvexa_api.h"
#include "text.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int writer = std::atoi(argv[1]);
    const int count = std::atoi(argv[2]);
    const veneerkit::test::OrvexaApi store;
    if (!store.bound()) return 3;

    const auto currentUser =
        reinterpret_cast<orvexa_key>(static_cast<intptr_t>(INT32_C(-2147483647)));
    for (int n = 0; n < count; ++n) {
        orvexa_key key = nullptr;
        if (store.OrvexaCreateKey(currentUser, VK("Concurrency"), 0, nullptr, 0, 0xF003F, nullptr,
                                  &key, nullptr) != 0)
            return 1;
        const std::string name = "writer" + std::to_string(writer) + "." + std::to_string(n);
        const std::string data = std::to_string(writer) + ":" + std::to_string(n);
        const std::u16string valueName = veneerkit::test::Utf8ToU16(name);
        const int32_t written = store.OrvexaSetValue(key, veneerkit::test::Arg(valueName), 0, 3,
                                                     reinterpret_cast<const uint8_t*>(data.data()),
                                                     static_cast<uint32_t>(data.size()));
        if (store.OrvexaCloseKey(key) != 0 || written != 0) return 1;
    }
    return 0;
}
