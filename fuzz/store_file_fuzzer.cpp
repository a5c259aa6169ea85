// The store-file decoder on any bytes, taken once as a whole file and once as the body behind a
// sound header, since a mutated checksum would otherwise stop nearly every input at the header. It
// refuses what is no store, and what it accepts it writes back as a store that decodes to the same
// tree, never larger than the bytes it came from nor than a store file may be.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "crc32.h"
#include "store_format.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void DecodeAndWriteBack(std::string_view file) {
    const auto tree = orvexa::DecodeStore(file);
    if (!tree) return;
    Check(file.size() <= orvexa::kMaxStoreFileBytes);
    // Equal but for leading zeros in the header's length, which the writer never puts there.
    const std::string encoded = orvexa::EncodeStore(*tree);
    Check(encoded.size() <= file.size());
    const auto again = orvexa::DecodeStore(encoded);
    Check(again.has_value());
    Check(orvexa::EncodeStore(*again) == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DecodeAndWriteBack(bytes);
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08lx",
                  static_cast<unsigned long>(orvexa::Crc32(bytes)));
    DecodeAndWriteBack("orvexa-store 1 " + std::to_string(size) + " " + checksum + "\n" +
                       std::string(bytes));
    return 0;
}
