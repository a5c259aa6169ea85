#include "generated_skin.h"

#include <cstdio>

namespace veneerkit::bench {

std::string GeneratedSectionName(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "Control%05zu", index);
    return name;
}

GeneratedSkin GenerateSkin(std::size_t minimumBytes, const std::string& firstLines) {
    GeneratedSkin skin;
    skin.text.reserve(minimumBytes + 512);
    skin.text = firstLines;
    char section[512];
    while (skin.text.size() < minimumBytes) {
        const std::size_t i = skin.sectionCount++;
        // Values vary with the index so that no two sections are alike, as in a real theme.
        std::snprintf(section, sizeof section,
                      "[%s]\r\n"
                      "Image=images\\control%05zu.png\r\n"
                      "Left=%zu\r\nTop=%zu\r\nWidth=%zu\r\nHeight=%zu\r\n"
                      "TextColor=#%06zX\r\n"
                      "BackColor=rgb(%zu,%zu,%zu)\r\n"
                      "Caption=Caption of control %zu\r\n"
                      "FontName=Segoe UI\r\n"
                      "FontSize=%zu\r\n"
                      "\r\n",
                      GeneratedSectionName(i).c_str(), i, i * 7 % 800, i * 13 % 600, 40 + i % 200,
                      16 + i % 24, i * 2654435761u % 0x1000000, i % 256, i * 3 % 256, i * 5 % 256,
                      i, 8 + i % 6);
        skin.text += section;
    }
    return skin;
}

}  // namespace veneerkit::bench
