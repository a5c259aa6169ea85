// One open key of the settings store, closed when the wrapper goes. A store that runs out of
// memory makes its calls throw std::bad_alloc, as running out here does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace veneerkit {

class SettingsKey {
public:
    SettingsKey() = default;
    ~SettingsKey() { Close(); }
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // True when the key is open; leading blanks of keyPath are ignored.
    bool Open(std::uintptr_t root, std::u16string_view keyPath);
    // As Open, creating the key first when it is absent.
    bool Create(std::uintptr_t root, std::u16string_view keyPath);
    // The value's text up to its first NUL (at most 1024 units), or empty. Valid until the next
    // QueryString on this wrapper.
    const std::u16string& QueryString(const char16_t* valueName);
    // True when data was written as a text value.
    bool SetString(const char16_t* valueName, const std::u16string& data);
    void Close();

private:
    // Binds the store, strips the path and runs call(root, path, &handle); true when it opened a
    // key.
    template <typename OpenCall>
    bool Attach(std::uintptr_t root, std::u16string_view keyPath, OpenCall call);

    const platform::SettingsStore* store = nullptr;
    platform::StoreKey handle = nullptr;
    std::u16string valueText;
};

// HKEY_CURRENT_USER as the store takes it: 0x80000001 sign-extended to the pointer width.
inline constexpr std::uintptr_t kCurrentUserRoot =
    static_cast<std::uintptr_t>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));

}  // namespace veneerkit
