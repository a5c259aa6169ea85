// A skin file costs memory in proportion to its size, whatever its shape: the bytes that loading it
// asks for stay below one fixed multiple of the file plus a constant, for every hostile shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "allocation_faults.h"
#include "context/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"

namespace veneerkit {
namespace {

using test::BytesAllocated;

// The same multiple for every shape: a key of a common file takes a node in two maps, which cost a
// few dozen times the shortest line that makes one ("1=").
constexpr std::size_t kBytesPerFileByte = 64;
constexpr std::size_t kConstantBytes = 1u << 20;

struct Shape {
    const char* name;
    // Appends the shape's lines until the text reaches the size.
    std::function<void(std::string& text, std::size_t size)> fill;
};

void Repeat(std::string& text, std::size_t size, const std::function<std::string(std::size_t)>& line) {
    for (std::size_t i = 0; text.size() < size; ++i) text += line(i);
}

const Shape kShapes[] = {
    {"a section of 1000 keys, then its header repeated",
     [](std::string& text, std::size_t size) {
         text += "[S]\r\n";
         for (int i = 0; i < 1000; ++i) text += "key" + std::to_string(i) + "=value\r\n";
         Repeat(text, size, [](std::size_t) { return std::string("[S]\r\n"); });
     }},
    {"one giant value",
     [](std::string& text, std::size_t size) {
         text += "[S]\r\nk=";
         text.append(size, 'v');
     }},
    {"very many tiny sections",
     [](std::string& text, std::size_t size) {
         Repeat(text, size, [](std::size_t i) { return "[" + std::to_string(i) + "]\nk=v\n"; });
     }},
    {"very many tiny keys",
     [](std::string& text, std::size_t size) {
         text += "[S]\n";
         Repeat(text, size, [](std::size_t i) { return std::to_string(i) + "=\n"; });
     }},
    {"very long lines",
     [](std::string& text, std::size_t size) {
         text += "[S]\r\n";
         Repeat(text, size, [](std::size_t i) { return std::to_string(i) + "=" + std::string(65536, 'x') + "\r\n"; });
     }},
    {"one key repeated with longer and longer values",
     [](std::string& text, std::size_t size) {
         text += "[S]\r\n";
         Repeat(text, size, [](std::size_t i) { return "k=" + std::string(i % 64, 'v') + "\r\n"; });
     }},
    {"deep .. chains in values",
     [](std::string& text, std::size_t size) {
         text += "[S]\r\n";
         std::string chain;
         for (int i = 0; i < 2000; ++i) chain += "..\\";
         Repeat(text, size, [&chain](std::size_t i) { return "Image" + std::to_string(i) + "=" + chain + "x.png\r\n"; });
     }},
    {"unclosed headers and lines without =",
     [](std::string& text, std::size_t size) {
         text += "[S]\n";
         Repeat(text, size, [](std::size_t i) { return i % 2 == 0 ? "[S\n" : "bare\n"; });
     }},
};

class LoadMemoryTest : public ::testing::TestWithParam<std::size_t> {
protected:
    test::TempFolder folder;
};

TEST_P(LoadMemoryTest, BytesAskedForStayInProportionToTheFile) {
    const std::size_t size = GetParam();
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        std::string text;
        shape.fill(text, size);
        const auto path = folder.path() / "skin.ini";
        test::WriteFile(path, text);
        // The common file too: it fills the map of keys alone as well.
        for (const bool common : {false, true}) {
            SkinContext context;
            const std::size_t before = BytesAllocated();
            const int loaded = common ? LoadCommonSkin(context, path.u16string())
                                      : LoadModuleSkin(context, path.u16string());
            const std::size_t bytes = BytesAllocated() - before;
            EXPECT_EQ(loaded, 1);
            EXPECT_LE(bytes, kBytesPerFileByte * text.size() + kConstantBytes)
                << bytes / text.size() << " bytes per file byte, common " << common;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadMemoryTest, ::testing::Values(std::size_t{64} << 10, std::size_t{2} << 20));

}  // namespace
}  // namespace veneerkit
