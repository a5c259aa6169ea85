// The C surface: turn arguments into views, find the context, run one core operation, and let no
// exception reach the host.
#include <cstdint>
#include <mutex>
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

// Units and Out change only a pointer's type, so with a unit of another size every text would be
// walked at the wrong stride.
static_assert(sizeof(vk_char) == sizeof(char16_t), "the boundary speaks UTF-16");

const char16_t* Units(const vk_char* text) {
    return reinterpret_cast<const char16_t*>(text);
}

// Null becomes an empty view; any other text must end in a NUL, as its length is counted up to it.
// The view borrows the host's memory and copies nothing.
std::u16string_view View(const vk_char* text) {
    if (text == nullptr) return {};
    return std::u16string_view(Units(text));
}

const vk_char* Out(const char16_t* text) {
    return reinterpret_cast<const vk_char*>(text);
}
// The pointer leads into the string's own buffer, so the string must outlive the call and stay
// unchanged for as long as the host may read it.
const vk_char* Out(const std::u16string& text) {
    return Out(text.c_str());
}

// The callers hold the library lock, and each takes null to mean that the module is not
// registered.
RegisteredModule* FindModule(const vk_char* moduleName) {
    return TheLibrary().registry.Find(Units(moduleName));
}

ThemeCatalogue& SharedCatalogue() {
    return TheLibrary().sharedCatalogue;
}

// Keeps text in the slot, whose capacity stays, and returns the slot's pointer. A text that fits
// in the slot's length is moved over it in place, as it may be the slot's own (a host may pass a
// returned text back as a default): one move and no reallocation, where assign takes its general
// path.
const vk_char* Held(std::u16string& slot, std::u16string_view text) {
    // A text longer than the slot cannot lie wholly inside its present content, so assign is
    // enough here.
    if (text.size() > slot.size()) {
        slot.assign(text);
    } else {
        // The ranges may overlap, and the resize must come second. With "abcdef" in the slot and
        // its own tail "def" as text, shrinking to 3 first would write the ending NUL over the "d"
        // before it was moved to the front.
        std::char_traits<char16_t>::move(slot.data(), text.data(), text.size());
        slot.resize(text.size());
    }
    return Out(slot);
}
// For a result built apart from the slot. The slot may take over another buffer here, so a pointer
// it gave out earlier must not be read afterwards.
const vk_char* Held(std::u16string& slot, std::u16string&& text) {
    slot = std::move(text);
    return Out(slot);
}

// Runs body, or gives fallback when it throws (out of memory is the only way it can).
template <typename Result, typename Body>
Result Guarded(Result fallback, Body body) noexcept {
    // Only the answer falls back: whatever body changed before it threw stays changed, so the
    // bodies below order their steps with that in mind.
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// Guarded, and under the library-wide lock: for every export that reads or changes the library's
// state. Only the colour conversions, which touch none, run without it.
template <typename Result, typename Body>
Result Serialized(Result fallback, Body body) noexcept {
    return Guarded(fallback, [&] {
        // Taken inside the guarded body, so a failure to lock also ends in the fallback, and the
        // lock is released before the fallback is returned. The host reads a returned text after
        // the release, which is why texts are kept in slots.
        const std::lock_guard<CallLock> hold(TheLibrary().callLock);
        return body();
    });
}

// Static storage keeps this fallback readable for as long as the library is loaded, and giving it
// out needs no allocation at the moment of failure.
constexpr char16_t kEmptyText[] = u"";

}  // namespace

extern "C" {

int InitializeLibrary(const vk_char* moduleName) {
    return Serialized(0, [&] {
        const std::u16string_view name = View(moduleName);
        if (name.empty()) return 0;
        ContextRegistry& registry = TheLibrary().registry;
        // A second call for the same name succeeds without loading again; InitializeSkins is the
        // call that reloads.
        if (registry.Find(name) != nullptr) return 1;
        auto module = std::make_unique<RegisteredModule>();
        // The module is filled before it is registered, so a throw here frees it and leaves the
        // registry as it was. The load's result is not examined: a module whose load reports false
        // is registered all the same.
        LoadSkins(module->skins, name);
        registry.Add(name, std::move(module));
        return 1;
    });
}

int UnitializeLibrary(const vk_char* moduleName) {
    return Serialized(0, [&] { return TheLibrary().registry.Remove(View(moduleName)) ? 1 : 0; });
}

// Loads into a module that is already registered and never registers one. The answer 0 covers both
// an unknown module and a load that reports failure.
int InitializeSkins(const vk_char* moduleName) {
    return Serialized(0, [&] {
        RegisteredModule* module = FindModule(moduleName);
        return module != nullptr && LoadSkins(module->skins, View(moduleName)) ? 1 : 0;
    });
}

const vk_char* GetSkinsOption(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                              const vk_char* defaultValue, int useCommon) {
    return Serialized(defaultValue, [&] {
        RegisteredModule* module = FindModule(moduleName);
        // An unknown module gets the host's own pointer back, null included. A known one answers
        // from its slot even when the default is the answer, so there a null default comes back as
        // an empty text.
        if (module == nullptr) return defaultValue;
        // The default's length is read only when it is the answer.
        const FoundOption found = FindOption(module->skins, View(section), View(key),
                                             useCommon != 0, module->lastSections);
        return Held(module->optionResult, found.value.value_or(View(defaultValue)));
    });
}

const vk_char* GetAllKeyArrBySection(const vk_char* moduleName, const vk_char* section,
                                     const vk_char* separator, const vk_char* defaultValue) {
    return Serialized(defaultValue, [&] {
        RegisteredModule* module = FindModule(moduleName);
        if (module == nullptr) return defaultValue;
        // The list is finished before Held touches the slot, so a separator or default that points
        // into an earlier answer is still intact while it is read.
        return Held(
            module->sectionKeysResult,
            ListSectionKeys(module->skins, View(section), View(separator), View(defaultValue)));
    });
}

const vk_char* GetSkinsFile(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                            const vk_char* defaultValue, int useCommon) {
    return Serialized(defaultValue, [&] {
        RegisteredModule* module = FindModule(moduleName);
        if (module == nullptr) return defaultValue;
        // A slot of its own means that a file query leaves the last option text and key list
        // readable.
        return Held(module->fileResult, LookupSkinFile(module->skins, View(section), View(key),
                                                       View(defaultValue), useCommon != 0));
    });
}

int GetSkinsColor(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                  int defaultColor, int useCommon) {
    return Serialized(defaultColor, [&] {
        RegisteredModule* module = FindModule(moduleName);
        if (module == nullptr) return defaultColor;
        const auto answer =
            LookupColor(module->skins, View(section), View(key), defaultColor, useCommon != 0);
        // This may overwrite or move the text that GetSkinsOption last returned for the module.
        // For a missing option the slot receives the marker LookupColor searched with, not a text
        // from the host.
        module->optionResult.assign(answer.text);
        return answer.value;
    });
}

void GetControlPos(const vk_char* moduleName, const vk_char* section, int* left, int* top,
                   int* width, int* height, int useCommon) {
    // The 0 only gives Serialized a result type. For an unknown module, or after a throw, the
    // host's integers keep the values they had.
    Serialized(0, [&] {
        RegisteredModule* module = FindModule(moduleName);
        if (module == nullptr) return 0;
        const auto answer = LookupControlRectangle(module->skins, View(section), useCommon != 0);
        // Storing the text is the last step that can throw, and it comes before the first write,
        // so the host gets all the integers it asked for or none.
        module->optionResult.assign(answer.text);
        // A host may leave out the integers it does not want; writing through null would crash it.
        if (left != nullptr) *left = answer.value.left;
        if (top != nullptr) *top = answer.value.top;
        if (width != nullptr) *width = answer.value.width;
        if (height != nullptr) *height = answer.value.height;
        return 0;
    });
}

int GetSkinsToInt(const vk_char* moduleName, const vk_char* section, const vk_char* key,
                  int defaultValue, int useCommon) {
    return Serialized(defaultValue, [&] {
        RegisteredModule* module = FindModule(moduleName);
        if (module == nullptr) return defaultValue;
        const auto answer =
            LookupInteger(module->skins, View(section), View(key), defaultValue, useCommon != 0);
        module->optionResult.assign(answer.text);
        return answer.value;
    });
}

// Null is read as an empty text, which converts to 0, the same answer as after a failure.
int CStringToColor(const vk_char* text) {
    return Guarded(0, [&] { return TextToColor(View(text)); });
}

// The form is fixed here, so a text with commas is still read as hexadecimal units; only
// CStringToColor chooses by content.
int CStringHexToDec(const vk_char* text) {
    return Guarded(0, [&] { return HexTextToColor(View(text)); });
}

int CStringRGBToDec(const vk_char* text) {
    return Guarded(0, [&] { return RgbTextToColor(View(text)); });
}

// Plain integer arithmetic on its arguments, with nothing to throw and no shared state, so it
// needs neither guard nor lock.
int BlendColorTrans(int color1, int color2, int alpha) {
    return BlendColors(color1, color2, alpha);
}

int SetThemeName(const vk_char* displayName) {
    // Null is refused here because View would turn it into an empty name, which does go on to
    // SelectTheme.
    return Serialized(
        0, [&] { return displayName != nullptr && SelectTheme(View(displayName)) ? 1 : 0; });
}

const vk_char* GetThemeName(void) {
    // The name is read anew on each call; the slot only keeps the text alive for the host.
    return Serialized(Out(kEmptyText),
                      [&] { return Held(TheLibrary().storedThemeName, ReadStoredThemeName()); });
}

void LoadAllThemeAndPath(int forceReload) {
    Serialized(0, [&] {
        SharedCatalogue().Reload(forceReload != 0);
        return 0;
    });
}

uintptr_t GetAllThemesCount(void) {
    return Serialized(uintptr_t{0},
                      [&] { return static_cast<uintptr_t>(SharedCatalogue().Count()); });
}

const vk_char* GetThemeNameByIndex(int index) {
    // No slot stands between the host and the catalogue here, so how long the text may be read
    // depends on the catalogue, not on the next query.
    return Serialized(Out(kEmptyText), [&] { return Out(SharedCatalogue().NameAt(index)); });
}

const vk_char* GetThemePathByIndex(int index) {
    return Serialized(Out(kEmptyText), [&] { return Out(SharedCatalogue().FolderAt(index)); });
}

const vk_char* GetAllThemesName(const vk_char* separator) {
    return Serialized(Out(kEmptyText), [&] {
        return Held(TheLibrary().themeListResult, SharedCatalogue().JoinedNames(View(separator)));
    });
}

const vk_char* GetThemePath(const vk_char* displayName) {
    return Serialized(Out(kEmptyText), [&] {
        return Held(TheLibrary().themePathResult, SharedCatalogue().FolderOf(View(displayName)));
    });
}

int ThemeExists(const vk_char* displayName) {
    return Serialized(0, [&] { return SharedCatalogue().Contains(View(displayName)) ? 1 : 0; });
}

}  // extern "C"
