/*
 * Puts the C interface over the key operations. Argument checks that need no store come first;
 * then handles become integers, texts become strings, and the operation's error code is returned
 * as it is. The conversions run inside Contained too, because copying a name can itself run out of
 * memory. Open and create set *result to null before their other checks and fill it only on
 * success, so a failed call leaves no stale handle in it.
 */
#include <new>
#include <string>

#include "error_codes.h"
#include "key_operations.h"
#include "orvexa/orvexa.h"

namespace {

using namespace orvexa;

constexpr uint32_t kOptionOpenLink = 0x8;
constexpr uint32_t kKnownCreateOptions = 0x7;  // volatile, create link, backup and restore

// A null text gives the empty name, which stands for a key's default value or, as a path, for the
// base key itself.
std::u16string Name(const orvexa_char* text) {
    std::u16string name;
    if (text == nullptr) return name;
    for (; *text != 0; ++text) name += static_cast<char16_t>(*text);
    return name;
}

uintptr_t HandleValue(orvexa_key key) {
    return reinterpret_cast<uintptr_t>(key);
}

// No exception crosses into the host: running out of memory is reported as the registry does.
template <typename Body>
int32_t Contained(Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return kNotEnoughMemory;
    } catch (...) {
        return kRegistryIoFailed;
    }
}

}  // namespace

extern "C" {

ORVEXA_API int32_t OrvexaCloseKey(orvexa_key key) {
    return Contained([&] { return CloseKey(HandleValue(key)); });
}

ORVEXA_API int32_t OrvexaQueryValue(orvexa_key key, const orvexa_char* valueName,
                                    uint32_t* reserved, uint32_t* type, uint8_t* data,
                                    uint32_t* byteCount) {
    // With data but no byteCount the buffer's size is unknown, and QueryValue would report success
    // without copying anything.
    if (reserved != nullptr || (data != nullptr && byteCount == nullptr)) return kInvalidParameter;
    return Contained(
        [&] { return QueryValue(HandleValue(key), Name(valueName), type, data, byteCount); });
}

ORVEXA_API int32_t OrvexaSetValue(orvexa_key key, const orvexa_char* valueName,
                                  uint32_t /*reserved*/, uint32_t type, const uint8_t* data,
                                  uint32_t byteCount) {
    // Null data with a zero size passes and stores an empty value.
    if (data == nullptr && byteCount != 0) return kNoAccess;
    return Contained(
        [&] { return SetValue(HandleValue(key), Name(valueName), type, data, byteCount); });
}

ORVEXA_API int32_t OrvexaOpenKey(orvexa_key root, const orvexa_char* subKey, uint32_t options,
                                 uint32_t access, orvexa_key* result) {
    if (result == nullptr) return kInvalidParameter;
    *result = nullptr;
    if ((options & ~kOptionOpenLink) != 0) return kInvalidParameter;
    return Contained([&] {
        uintptr_t opened = 0;
        const int32_t error = OpenKey(HandleValue(root), Name(subKey), access, opened);
        if (error == kSuccess) *result = reinterpret_cast<orvexa_key>(opened);
        return error;
    });
}

ORVEXA_API int32_t OrvexaCreateKey(orvexa_key root, const orvexa_char* subKey,
                                   uint32_t /*reserved*/, orvexa_char* /*className*/,
                                   uint32_t options, uint32_t access, void* /*securityAttributes*/,
                                   orvexa_key* result, uint32_t* disposition) {
    if (result == nullptr) return kInvalidParameter;
    *result = nullptr;
    if (subKey == nullptr) return kInvalidParameter;
    const uint32_t unsupported = options & ~kOptionOpenLink;
    // One unknown bit outweighs the known ones: options 0x9 loses its 0x8 and leaves 0x1, giving
    // 50, while 0x11 still holds 0x10 and gives 87.
    if (unsupported != 0)
        return (unsupported & ~kKnownCreateOptions) ? kInvalidParameter : kNotSupported;
    return Contained([&] {
        uintptr_t created = 0;
        // CreateKey writes disposition only on success, so after an error the caller's variable
        // keeps its earlier value.
        const int32_t error =
            CreateKey(HandleValue(root), Name(subKey), access, created, disposition);
        if (error == kSuccess) *result = reinterpret_cast<orvexa_key>(created);
        return error;
    });
}

}  // extern "C"
