// The C surface: turn arguments into views, find the context, run one core operation, and let no
// exception reach the host.
#include <cstdint>
#include <string_view>

#include "api/library.h"
#include "color/color_blend.h"
#include "color/color_query.h"
#include "color/color_text.h"
#include "skin/option_lookup.h"
#include "skin/skin_loader.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"
#include "veneerkit/veneerkit.h"

namespace {

using namespace veneerkit;

static_assert(sizeof(vk_char) == sizeof(char16_t), "the boundary speaks UTF-16");

std::u16string_view View(const vk_char* text) {
    if (text == nullptr) return {};
    return std::u16string_view(reinterpret_cast<const char16_t*>(text));
}

const vk_char* Out(const char16_t* text) {
    return reinterpret_cast<const vk_char*>(text);
}
const vk_char* Out(const std::u16string& text) {
    return Out(text.c_str());
}

SkinContext* FindContext(const vk_char* moduleName) {
    return TheLibrary().registry.Find(View(moduleName));
}

SkinContext& Shared() {
    return TheLibrary().sharedContext;
}

// Runs body, or gives fallback when it throws (out of memory is the only way it can).
template <typename Result, typename Body>
Result Guarded(Result fallback, Body body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

constexpr char16_t kEmptyText[] = u"";

}  // namespace

extern "C" {

int InitializeLibrary(const vk_char* moduleName) {
    return Guarded(0, [&] {
        const std::u16string_view name = View(moduleName);
        if (name.empty()) return 0;
        ContextRegistry& registry = TheLibrary().registry;
        if (registry.Find(name) != nullptr) return 1;
        auto context = std::make_unique<SkinContext>();
        LoadSkins(*context, name);
        registry.Add(name, std::move(context));
        return 1;
    });
}

int UnitializeLibrary(const vk_char* moduleName) {
    return Guarded(0, [&] { return TheLibrary().registry.Remove(View(moduleName)) ? 1 : 0; });
}

int InitializeSkins(const vk_char* moduleName) {
    return Guarded(0, [&] {
        SkinContext* context = FindContext(moduleName);
        return context == nullptr ? 0 : LoadSkins(*context, View(moduleName));
    });
}

const vk_char* GetSkinsOption(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                              const vk_char* defaultValue, int useCommon) {
    return Guarded(defaultValue, [&] {
        SkinContext* context = FindContext(moduleName);
        if (context == nullptr) return defaultValue;
        return Out(LookupOption(*context, View(section), View(key), View(defaultValue), useCommon));
    });
}

const vk_char* GetAllKeyArrBySection(const vk_char* moduleName, const vk_char* section,
                                     const vk_char* separator, const vk_char* defaultValue) {
    return Guarded(defaultValue, [&] {
        SkinContext* context = FindContext(moduleName);
        if (context == nullptr) return defaultValue;
        return Out(ListSectionKeys(*context, View(section), View(separator), View(defaultValue)));
    });
}

const vk_char* GetSkinsFile(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                            const vk_char* defaultValue, int useCommon) {
    return Guarded(defaultValue, [&] {
        SkinContext* context = FindContext(moduleName);
        if (context == nullptr) return defaultValue;
        return Out(
            LookupSkinFile(*context, View(section), View(key), View(defaultValue), useCommon));
    });
}

int GetSkinsColor(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                  int defaultColor, int useCommon) {
    return Guarded(defaultColor, [&] {
        SkinContext* context = FindContext(moduleName);
        if (context == nullptr) return defaultColor;
        return LookupColor(*context, View(section), View(key), defaultColor, useCommon);
    });
}

void GetControlPos(const vk_char* moduleName, const vk_char* section, int* left, int* top,
                   int* width, int* height, int useCommon) {
    Guarded(0, [&] {
        SkinContext* context = FindContext(moduleName);
        if (context == nullptr) return 0;
        const ControlRectangle rectangle =
            LookupControlRectangle(*context, View(section), useCommon);
        // A host may leave out the integers it does not want; writing through null would crash it.
        if (left != nullptr) *left = rectangle.left;
        if (top != nullptr) *top = rectangle.top;
        if (width != nullptr) *width = rectangle.width;
        if (height != nullptr) *height = rectangle.height;
        return 0;
    });
}

int GetSkinsToInt(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                  int defaultValue, int useCommon) {
    return Guarded(defaultValue, [&] {
        SkinContext* context = FindContext(moduleName);
        if (context == nullptr) return defaultValue;
        return LookupInteger(*context, View(section), View(key), defaultValue, useCommon);
    });
}

int CStringToColor(const vk_char* text) {
    return Guarded(0, [&] { return TextToColor(View(text)); });
}

int CStringHexToDec(const vk_char* text) {
    return Guarded(0, [&] { return HexTextToColor(View(text)); });
}

int CStringRGBToDec(const vk_char* text) {
    return Guarded(0, [&] { return RgbTextToColor(View(text)); });
}

int BlendColorTrans(int color1, int color2, int alpha) {
    return veneerkit::BlendColorTrans(color1, color2, alpha);
}

int SetThemeName(const vk_char* displayName) {
    return Guarded(
        0, [&] { return displayName == nullptr ? 0 : veneerkit::SetThemeName(View(displayName)); });
}

const vk_char* GetThemeName(void) {
    return Guarded(Out(kEmptyText), [&] { return Out(ReadStoredThemeName(Shared())); });
}

void LoadAllThemeAndPath(int forceReload) {
    Guarded(0, [&] {
        veneerkit::LoadAllThemeAndPath(Shared(), forceReload);
        return 0;
    });
}

uintptr_t GetAllThemesCount(void) {
    return Guarded(uintptr_t{0},
                   [&] { return static_cast<uintptr_t>(veneerkit::GetAllThemesCount(Shared())); });
}

const vk_char* GetThemeNameByIndex(int index) {
    return Guarded(Out(kEmptyText),
                   [&] { return Out(veneerkit::GetThemeNameByIndex(Shared(), index)); });
}

const vk_char* GetThemePathByIndex(int index) {
    return Guarded(Out(kEmptyText),
                   [&] { return Out(veneerkit::GetThemePathByIndex(Shared(), index)); });
}

const vk_char* GetAllThemesName(const vk_char* separator) {
    return Guarded(Out(kEmptyText),
                   [&] { return Out(veneerkit::GetAllThemesName(Shared(), View(separator))); });
}

const vk_char* GetThemePath(const vk_char* displayName) {
    return Guarded(Out(kEmptyText),
                   [&] { return Out(veneerkit::GetThemePath(Shared(), View(displayName))); });
}

int ThemeExists(const vk_char* displayName) {
    return Guarded(0, [&] { return veneerkit::ThemeExists(Shared(), View(displayName)); });
}

}  // extern "C"
