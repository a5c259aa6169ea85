/*
 * Generates skin texts that are costly in different ways: many sections, many keys, huge values or
 * lines to skip. Most generators hand Repeated a start and a function that makes line i, and the
 * table at the end pairs each generator with its name.
 */
#include "hostile_skin_shapes.h"

namespace veneerkit::test {

namespace {

// Adds whole lines until size is reached, so the text may run over by part of a line. A start that
// is already long enough comes back unchanged.
template <typename Line>
std::string Repeated(std::string text, std::size_t size, Line line) {
    for (std::size_t i = 0; text.size() < size; ++i) text += line(i);
    return text;
}

// The 1000 keys and the first header take 13895 bytes, so a smaller size still gives that many.
std::string RepeatedHeaders(std::size_t size) {
    std::string text = "[S]\r\n";
    for (int i = 0; i < 1000; ++i) text += "key" + std::to_string(i) + "=value\r\n";
    return Repeated(std::move(text), size, [](std::size_t) { return "[S]\r\n"; });
}

// The result is size + 7 bytes long, in one line without an end.
std::string GiantValue(std::size_t size) {
    std::string text = "[S]\r\nk=";
    text.append(size, 'v');
    return text;
}

std::string TinySections(std::size_t size) {
    return Repeated("", size, [](std::size_t i) { return "[" + std::to_string(i) + "]\nk=v\n"; });
}

std::string TinyKeys(std::size_t size) {
    return Repeated("[S]\n", size, [](std::size_t i) { return std::to_string(i) + "=\n"; });
}

std::string LongLines(std::size_t size) {
    const std::string value(65536, 'x');
    return Repeated("[S]\r\n", size,
                    [&value](std::size_t i) { return std::to_string(i) + "=" + value + "\r\n"; });
}

// The value's length goes from 0 to 63 and then starts again at 0.
std::string RepeatedKey(std::size_t size) {
    return Repeated("[S]\r\n", size,
                    [](std::size_t i) { return "k=" + std::string(i % 64, 'v') + "\r\n"; });
}

// Each chain is 2000 * 3 = 6000 characters long, before the file name.
std::string DotChains(std::size_t size) {
    std::string chain;
    for (int i = 0; i < 2000; ++i) chain += "..\\";
    return Repeated("[S]\r\n", size, [&chain](std::size_t i) {
        return "Image" + std::to_string(i) + "=" + chain + "x.png\r\n";
    });
}

// Even lines lack the closing bracket, odd ones the equals sign; just the first line is a proper
// header.
std::string IgnoredLines(std::size_t size) {
    return Repeated("[S]\n", size, [](std::size_t i) { return i % 2 == 0 ? "[S\n" : "bare\n"; });
}

}  // namespace

const std::vector<HostileSkinShape>& HostileSkinShapes() {
    static const std::vector<HostileSkinShape> shapes = {
        {"RepeatedHeaders",
         RepeatedHeaders},  // a section of 1000 keys, then its header again and again
        {"GiantValue", GiantValue},
        {"TinySections", TinySections},
        {"TinyKeys", TinyKeys},
        {"LongLines", LongLines},        // 64 KB each
        {"RepeatedKey", RepeatedKey},    // one key, its value growing and shrinking
        {"DotChains", DotChains},        // values of 2000 ".." segments
        {"IgnoredLines", IgnoredLines},  // unclosed headers and lines without "="
    };
    return shapes;
}

}  // namespace veneerkit::test
