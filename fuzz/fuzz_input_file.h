// A place on disk for each input, since the code under test reads files by path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace veneerkit::fuzz {

// A fresh folder of this process under the temp folder, made at the first call; the settings
// store is put there too.
const std::string& ScratchFolder();

// Writes bytes to the file at path, replacing what was there; makes the folders on the way.
void WriteBytes(const std::string& path, std::string_view bytes);

// The bytes as little-endian UTF-16 units, any unit allowed; an odd last byte is dropped.
std::u16string Utf16FromBytes(const std::uint8_t* data, std::size_t size);

}  // namespace veneerkit::fuzz
