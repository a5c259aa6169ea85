// A theme schema costs memory in proportion to its text, and an inferred one in proportion to the
// themes it is inferred from: the bytes that reading a schema, or inferring and writing one, ask
// for stay below a fixed multiple of the input plus a constant, whatever its shape.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "allocation_faults.h"
#include "checks/theme_schema.h"
#include "temp_folder.h"

namespace veneerkit::tool {
namespace {

using test::BytesAllocated;

constexpr std::size_t kInputBytes = 2u << 20;
constexpr std::size_t kConstantBytes = 1u << 20;

struct Shape {
    const char* name;
    // Pieces numbered from 0, repeated until the text holds kInputBytes.
    std::string head;
    std::function<std::string(std::size_t)> piece;
    std::string tail;
};

std::string Grown(const Shape& shape) {
    std::string text = shape.head;
    for (std::size_t index = 0; text.size() < kInputBytes; ++index) {
        if (index > 0 && !shape.tail.empty()) text += ',';
        text += shape.piece(index);
    }
    return text + shape.tail;
}

std::string Number(std::size_t index) {
    return std::to_string(index);
}

// The most a schema's text makes (some 47 bytes a byte, 49 in a debug build): each of the shortest
// keys ("K1":{"kind":"text"}) becomes an entry of the reader's document, then a key of the schema,
// room for its description included.
constexpr std::size_t kBytesPerSchemaByte = 56;

TEST(SchemaMemory, ReadingASchemaAsksForBytesInProportionToItsText) {
    const std::string head = R"({"format": "veneerkit-theme-schema", "version": 1, "modules": {)";
    const Shape shapes[] = {
        {"keys of one section", head + R"("main": {"sections": {"S": {"keys": {)",
         [](std::size_t i) { return "\"K" + Number(i) + R"(":{"kind":"text"})"; }, "}}}}}}"},
        {"keys with every member", head + R"("main": {"sections": {"S": {"keys": {)",
         [](std::size_t i) {
             return "\"K" + Number(i) +
                    R"(":{"kind":"integer","required":true,"min":-1,"max":9,"default":"4"})";
         },
         "}}}}}}"},
        {"sections", head + R"("main": {"sections": {)",
         [](std::size_t i) { return "\"S" + Number(i) + R"(":{"keys":{}})"; }, "}}}}"},
        {"modules", head, [](std::size_t i) { return "\"m" + Number(i) + R"(":{"sections":{}})"; },
         "}}"},
        {"members no schema has", R"({"format": "veneerkit-theme-schema", "version": 1, )",
         [](std::size_t i) { return "\"x" + Number(i) + "\":[[0]]"; }, R"(, "modules": {}})"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string text = Grown(shape);
        const std::size_t before = BytesAllocated();
        const ThemeSchema schema = ParseThemeSchema(text);
        const std::size_t bytes = BytesAllocated() - before;
        EXPECT_LE(bytes, kBytesPerSchemaByte * text.size() + kConstantBytes)
            << bytes / text.size() << " bytes per byte of the schema";
    }
}

// As for a load of the skin file, which the inference makes (load_memory_test). The most is made by
// sections of one key each ("[S1]\nK=1\n"): the library's parse of the file, then a section and a
// key of the schema, its entries in the indexes, and some 140 bytes of indented JSON text.
constexpr std::size_t kBytesPerThemeByte = 128;

TEST(SchemaMemory, InferringASchemaAsksForBytesInProportionToTheTheme) {
    const Shape shapes[] = {
        {"keys of one section", "[Skin]\nDescription=T\n[S]\n",
         [](std::size_t i) { return "K" + Number(i) + "=\n"; }, ""},
        {"valued keys", "[Skin]\nDescription=T\n[S]\n",
         [](std::size_t i) { return "Width" + Number(i) + "=-" + Number(i) + "\n"; }, ""},
        {"sections", "[Skin]\nDescription=T\n",
         [](std::size_t i) { return "[S" + Number(i) + "]\nK=1\n"; }, ""},
        {"one key repeated", "[Skin]\nDescription=T\n[S]\n",
         [](std::size_t i) { return i % 2 == 0 ? "K=1\n" : "k=#102030\n"; }, ""},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        test::TempFolder folder;
        const std::string text = Grown(shape);
        test::WriteFile(folder.path() / "T" / "common" / "skin.ini", text);
        const ThemeFolder theme{(folder.path() / "T").make_preferred().u16string(), u"T"};
        const std::size_t before = BytesAllocated();
        // Given twice, as a second reference theme that sets the same keys.
        const std::string json = ThemeSchemaJson(InferThemeSchema({theme, theme}));
        const std::size_t bytes = BytesAllocated() - before;
        EXPECT_FALSE(json.empty());
        EXPECT_LE(bytes, kBytesPerThemeByte * 2 * text.size() + kConstantBytes)
            << bytes / (2 * text.size()) << " bytes per byte of the themes";
    }
}

}  // namespace
}  // namespace veneerkit::tool
