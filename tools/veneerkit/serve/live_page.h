// The live page the watch serves: the theme's preview page in a frame that loads it again at each
// save, under a line about the save, from a script and a style of its own (the preview page stays
// as the tool writes it, its own policy and all).
#pragma once

#include <string_view>

namespace veneerkit::tool {

extern const std::string_view kLivePage;
extern const std::string_view kLiveScript;
extern const std::string_view kLiveStyle;

}  // namespace veneerkit::tool
