#pragma once

#include <cstdint>
#include <string_view>

// The five store operations, after the exports have checked their pointer arguments.
namespace orvexa {

int32_t CloseKey(uintptr_t key);
int32_t QueryValue(uintptr_t key, std::u16string_view valueName, uint32_t* type, uint8_t* data,
                   uint32_t* byteCount);
int32_t SetValue(uintptr_t key, std::u16string_view valueName, uint32_t type, const uint8_t* data,
                 uint32_t byteCount);
int32_t OpenKey(uintptr_t base, std::u16string_view subKey, uint32_t access, uintptr_t& result);
int32_t CreateKey(uintptr_t base, std::u16string_view subKey, uint32_t access, uintptr_t& result,
                  uint32_t* disposition);

}  // namespace orvexa
