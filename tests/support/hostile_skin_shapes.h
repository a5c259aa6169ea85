// Skin files shaped to make a loader do more than their size asks: each shape filled to a chosen
// size, for the memory bound test and the linear-time benchmark alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace veneerkit::test {

struct HostileSkinShape {
    const char* name;  // a few words, no spaces, as a benchmark name takes them
    // The shape's text, at least size bytes, with at least one named section.
    std::string (*text)(std::size_t size);
};

const std::vector<HostileSkinShape>& HostileSkinShapes();

}  // namespace veneerkit::test
