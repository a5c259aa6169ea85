// A PNG image of one colour, for the images a new theme's skin files name until the author
// draws their own.
#pragma once

#include <cstdint>
#include <string>

namespace veneerkit::tool {

// An 8-bit RGB PNG of width x height pixels, all of the colour 0xRRGGBB.
std::string SolidPng(std::uint32_t width, std::uint32_t height, std::uint32_t rgb);

}  // namespace veneerkit::tool
