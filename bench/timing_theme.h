// The theme the export lookup benchmarks time: "Timing", a 1 MiB common skin and a 100 KiB skin
// of the module "timing", generated into the skins folder beside the program.
#pragma once

#include <string>

#include "program_skins_folder.h"

namespace veneerkit::bench {

struct TimingTheme {
    std::string moduleFile;  // relative to the skins folder
    std::string commonFile;
    std::string moduleSection;      // a section of the module's file (and of the common one)
    std::string commonOnlySection;  // a section only the common file has
};

TimingTheme WriteTimingTheme(const ProgramSkinsFolder& skins);

}  // namespace veneerkit::bench
