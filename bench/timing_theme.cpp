#include "timing_theme.h"

#include "generated_skin.h"

namespace veneerkit::bench {

TimingTheme WriteTimingTheme(const ProgramSkinsFolder& skins) {
    const GeneratedSkin common = GenerateSkin(1 << 20, "[Skin]\r\nDescription=Timing\r\n\r\n");
    const GeneratedSkin module = GenerateSkin(100 << 10);
    TimingTheme theme;
    theme.moduleFile = "Timing/timing/skin.ini";
    theme.commonFile = "Timing/common/skin.ini";
    skins.Write(theme.commonFile, common.text);
    skins.Write(theme.moduleFile, module.text);
    // Both files name their sections from the same first index on; the common one has more.
    const std::size_t moduleSections = module.sectionCount;
    theme.moduleSection = GeneratedSectionName(moduleSections / 2);
    theme.commonOnlySection =
        GeneratedSectionName(moduleSections + (common.sectionCount - moduleSections) / 2);
    return theme;
}

}  // namespace veneerkit::bench
