/* Veneerkit for C++17: a module registration owned by an object, over the C functions of
 * veneerkit.h. Text results are views of the library's texts and stay valid as veneerkit.h says
 * for the function behind each method (at most until the next call of the same kind for the
 * module, or until the module object goes). */
#ifndef VENEERKIT_VENEERKIT_HPP
#define VENEERKIT_VENEERKIT_HPP

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "veneerkit/veneerkit.h"

namespace veneerkit {

/* std::wstring_view on Windows, std::u16string_view elsewhere. */
using string_view_type = std::basic_string_view<vk_char>;

struct ControlPos {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/* Registers a module on construction and removes the registration on destruction. Keep one
 * object per module name: the registration is shared, so the first object to go removes it. */
class Module {
public:
    explicit Module(string_view_type name) : name_(name) { InitializeLibrary(name_.c_str()); }
    ~Module() { Release(); }

    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    Module(Module&& other) noexcept : name_(std::exchange(other.name_, {})) {}
    Module& operator=(Module&& other) noexcept {
        if (this != &other) {
            Release();
            name_ = std::exchange(other.name_, {});
        }
        return *this;
    }

    /* The module name; empty after the object was moved from. */
    string_view_type name() const { return name_; }

    /* Reloads the skins of the theme selected now; true when both skin files were loaded. */
    bool Reload() { return InitializeSkins(name_.c_str()) != 0; }

    string_view_type Option(const vk_char* section, const vk_char* key,
                            const vk_char* defaultValue = nullptr, bool useCommon = false) {
        return View(GetSkinsOption(name_.c_str(), section, key, defaultValue, useCommon ? 1 : 0));
    }
    string_view_type Keys(const vk_char* section, const vk_char* separator,
                          const vk_char* defaultValue = nullptr) {
        return View(GetAllKeyArrBySection(name_.c_str(), section, separator, defaultValue));
    }
    string_view_type File(const vk_char* section, const vk_char* key,
                          const vk_char* defaultValue = nullptr, bool useCommon = false) {
        return View(GetSkinsFile(name_.c_str(), section, key, defaultValue, useCommon ? 1 : 0));
    }
    int Color(const vk_char* section, const vk_char* key, int defaultColor,
              bool useCommon = false) {
        return GetSkinsColor(name_.c_str(), section, key, defaultColor, useCommon ? 1 : 0);
    }
    int Integer(const vk_char* section, const vk_char* key, int defaultValue,
                bool useCommon = false) {
        return GetSkinsToInt(name_.c_str(), section, key, defaultValue, useCommon ? 1 : 0);
    }
    ControlPos Position(const vk_char* section, bool useCommon = false) {
        ControlPos pos;
        GetControlPos(name_.c_str(), section, &pos.left, &pos.top, &pos.width, &pos.height,
                      useCommon ? 1 : 0);
        return pos;
    }

private:
    static string_view_type View(const vk_char* text) {
        return text == nullptr ? string_view_type() : string_view_type(text);
    }
    void Release() {
        if (!name_.empty()) UnitializeLibrary(name_.c_str());
        name_.clear();
    }

    std::basic_string<vk_char> name_;
};

}  // namespace veneerkit

#endif
