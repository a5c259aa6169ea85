#include "theme/theme_selection.h"

#include "theme/settings_key.h"

namespace veneerkit {

namespace {

// Constants, not strings: a string built while the library loads could fail there, and nothing
// could catch it.
constexpr std::u16string_view kSettingsKeyPath = u"\\Settings";
constexpr char16_t kThemeValueName[] = u"Theme";
constexpr std::u16string_view kDefaultThemeName = u"Default";

// A read offers 2048 bytes, so a longer text (with its NUL) could never be read back whole.
constexpr std::size_t kLongestStorableName = 2048 / sizeof(char16_t) - 1;

}  // namespace

std::u16string ReadStoredThemeName() {
    std::u16string name;
    SettingsKey key;
    if (key.Open(kCurrentUserRoot, kSettingsKeyPath)) {
        name = key.QueryString(kThemeValueName);
        key.Close();
    }
    if (name.empty()) name = kDefaultThemeName;
    return name;
}

bool SelectTheme(std::u16string_view displayName) {
    if (displayName.empty() || displayName.size() > kLongestStorableName) return false;
    SettingsKey key;
    if (!key.Create(kCurrentUserRoot, kSettingsKeyPath)) return false;
    const bool written = key.SetString(kThemeValueName, std::u16string(displayName));
    key.Close();
    return written;
}

}  // namespace veneerkit
