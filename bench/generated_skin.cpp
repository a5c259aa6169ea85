/*
 * Builds skin text in memory, appending to one GeneratedSkin until it is large enough.
 * GenerateSkin puts the opening lines first, then either calls the large-section writer once or
 * repeats one of the two writers that add a single section. Those two number their sections from
 * the running sectionCount. Nothing random goes in, so equal arguments give equal text.
 */
#include "generated_skin.h"

#include <cstdio>

namespace veneerkit::bench {

std::string GeneratedSectionName(std::size_t index) {
    char name[32];
    // Five digits is a minimum width: index 100000 gives Control100000, uncut.
    std::snprintf(name, sizeof name, "Control%05zu", index);
    return name;
}

namespace {

void AppendControl(GeneratedSkin& skin) {
    char section[512];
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
                  16 + i % 24, i * 2654435761u % 0x1000000, i % 256, i * 3 % 256, i * 5 % 256, i,
                  8 + i % 6);
    skin.text += section;
}

void AppendDistinctKeys(GeneratedSkin& skin) {
    const std::size_t i = skin.sectionCount++;
    skin.text += "[" + GeneratedSectionName(i) + "]\r\n";
    char line[128];
    for (int k = 0; k < 20; ++k) {
        // The section's index in the key keeps names unique across sections: i = 2, k = 3 gives
        // Setting00002_03=value 65.
        std::snprintf(line, sizeof line, "Setting%05zu_%02d=value %zu of setting %d\r\n", i, k,
                      i * 31 + static_cast<std::size_t>(k), k);
        skin.text += line;
    }
    skin.text += "\r\n";
}

void AppendLargeSections(GeneratedSkin& skin, std::size_t minimumBytes) {
    const std::size_t start = skin.text.size();
    char line[128];
    for (std::size_t s = 0; s < 4; ++s) {
        skin.text += "[Large" + std::to_string(s) + "]\r\n";
        ++skin.sectionCount;
        // The limit is cumulative: for 4000 bytes the sections end at about 1000, 2000, 3000 and
        // 4000, so one section's overrun shortens the next.
        for (std::size_t k = 0; skin.text.size() - start < (s + 1) * minimumBytes / 4; ++k) {
            std::snprintf(line, sizeof line, "Entry%zu_%07zu=value %zu\r\n", s, k, k * 7);
            skin.text += line;
        }
    }
}

}  // namespace

GeneratedSkin GenerateSkin(std::size_t minimumBytes, const std::string& firstLines,
                           SkinShape shape) {
    GeneratedSkin skin;
    skin.text.reserve(minimumBytes + 512);
    skin.text = firstLines;
    if (shape == SkinShape::largeSections) {
        AppendLargeSections(skin, minimumBytes);
        return skin;
    }
    // Size is checked between sections, so the last stays whole; firstLines count towards the
    // minimum here, unlike in AppendLargeSections.
    while (skin.text.size() < minimumBytes) {
        if (shape == SkinShape::sameKeys)
            AppendControl(skin);
        else
            AppendDistinctKeys(skin);
    }
    return skin;
}

}  // namespace veneerkit::bench
