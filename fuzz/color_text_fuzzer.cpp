// The colour texts on any UTF-16, lone surrogates and NULs included.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "color/color_text.h"
#include "fuzz_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = veneerkit::fuzz::Utf16FromBytes(data, size);
    const std::int32_t hex = veneerkit::HexTextToColor(text);
    const std::int32_t triple = veneerkit::RgbTextToColor(text);
    const std::int32_t either = veneerkit::TextToColor(text);
    // The triple form keeps the colour layout whatever the text; either is one of the two.
    if ((static_cast<std::uint32_t>(triple) & 0xFF000000u) != 0) std::abort();
    if (either != hex && either != triple) std::abort();
    return 0;
}
