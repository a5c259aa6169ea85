/*
 * Opens or creates one key of the settings store and reads and writes text values through it. Open
 * and Create hand Attach their own store call, and Attach does the shared work: it closes the
 * previous key, binds the store and sets the handle on success. QueryString and SetString use that
 * handle, so they answer empty or false until a key is open.
 */
#include "theme/settings_key.h"

#include <new>

namespace veneerkit {

namespace {

constexpr std::uint32_t kAllAccess = 0xF003F;
constexpr std::uint32_t kTextType = 1;
constexpr std::size_t kQueryBufferUnits = 2048;
constexpr std::uint32_t kQueryByteCount = 2048;
constexpr std::int32_t kStoreOutOfMemory = 8;  // ERROR_NOT_ENOUGH_MEMORY

// A store that ran out of memory says nothing about the key or the value: read as missing, it
// would select another theme. It fails the call as running out of memory here would.
std::int32_t Checked(std::int32_t result) {
    if (result == kStoreOutOfMemory) throw std::bad_alloc();
    return result;
}

// Cuts spaces, tabs and line ends at the front and keeps those further on; a path of blanks alone
// becomes empty.
std::u16string WithoutLeadingBlanks(std::u16string_view path) {
    const auto first = path.find_first_not_of(u" \t\n\r");
    return first == std::u16string_view::npos ? std::u16string()
                                              : std::u16string(path.substr(first));
}

platform::StoreKey RootHandle(std::uintptr_t root) {
    return reinterpret_cast<platform::StoreKey>(root);
}

static_assert(sizeof(orvexa_char) == sizeof(char16_t), "the store speaks UTF-16");

// The store's UTF-16 unit is wchar_t on Windows.
const orvexa_char* StoreText(const char16_t* text) {
    return reinterpret_cast<const orvexa_char*>(text);
}

}  // namespace

template <typename OpenCall>
bool SettingsKey::Attach(std::uintptr_t root, std::u16string_view keyPath, OpenCall call) {
    // First, because Close needs the store that opened the key, and store is replaced on the next
    // line. A failure further on then leaves no key open.
    Close();
    store = platform::BindSettingsStore();
    if (store == nullptr) return false;
    const std::u16string path = WithoutLeadingBlanks(keyPath);
    platform::StoreKey opened = nullptr;
    // Whatever a failing call leaves in opened stays out of handle, so Close is not given it.
    if (Checked(call(RootHandle(root), path.c_str(), &opened)) != 0) return false;
    handle = opened;
    return true;
}

bool SettingsKey::Open(std::uintptr_t root, std::u16string_view keyPath) {
    return Attach(
        root, keyPath,
        [this](platform::StoreKey rootKey, const char16_t* path, platform::StoreKey* opened) {
            return store->OrvexaOpenKey(rootKey, StoreText(path), 0, kAllAccess, opened);
        });
}

bool SettingsKey::Create(std::uintptr_t root, std::u16string_view keyPath) {
    return Attach(
        root, keyPath,
        [this](platform::StoreKey rootKey, const char16_t* path, platform::StoreKey* created) {
            std::uint32_t disposition = 0;
            return store->OrvexaCreateKey(rootKey, StoreText(path), 0, nullptr, 0, kAllAccess,
                                          nullptr, created, &disposition);
        });
}

const std::u16string& SettingsKey::QueryString(const char16_t* valueName) {
    valueText.clear();
    if (handle == nullptr) return valueText;
    // Twice the bytes offered, all zero, so the text always ends inside the buffer.
    char16_t buffer[kQueryBufferUnits] = {};
    std::uint32_t type = 0;
    std::uint32_t byteCount = kQueryByteCount;
    const std::int32_t result =
        Checked(store->OrvexaQueryValue(handle, StoreText(valueName), nullptr, &type,
                                        reinterpret_cast<std::uint8_t*>(buffer), &byteCount));
    if (result == 0) {
        // A text of 1024 units without a NUL still ends, at index 1024, the first unit the store
        // was not offered.
        const std::u16string_view text(buffer, kQueryBufferUnits);
        valueText.assign(text.substr(0, text.find(u'\0')));
    }
    return valueText;
}

bool SettingsKey::SetString(const char16_t* valueName, const std::u16string& data) {
    if (handle == nullptr) return false;
    // Counts up to the first NUL, so data holding one is stored only to there. The terminator is
    // written too: "Default" has 7 units and takes 16 bytes.
    const std::size_t units = std::char_traits<char16_t>::length(data.c_str());
    const auto byteCount = static_cast<std::uint32_t>((units + 1) * sizeof(char16_t));
    return store->OrvexaSetValue(handle, StoreText(valueName), 0, kTextType,
                                 reinterpret_cast<const std::uint8_t*>(data.c_str()),
                                 byteCount) == 0;
}

void SettingsKey::Close() {
    if (handle != nullptr) {
        store->OrvexaCloseKey(handle);
        // Makes a second Close, such as the destructor's, do nothing.
        handle = nullptr;
    }
}

}  // namespace veneerkit
