/* Orvexa: a per-user settings store with the calls and error codes of the Windows registry.
 * Keys are paths of names separated by "\" under a predefined root (0x80000000 and up); names of
 * keys and values match regardless of ASCII letter case; a value keeps its type and bytes as given. */
#ifndef ORVEXA_ORVEXA_H
#define ORVEXA_ORVEXA_H

#include <stdint.h>

#if defined(_WIN32)
#  include <stddef.h>
typedef wchar_t orvexa_char;
#  if defined(ORVEXA_BUILDING)
#    define ORVEXA_API __declspec(dllexport)
#  else
#    define ORVEXA_API __declspec(dllimport)
#  endif
#else
#  if !defined(__cplusplus)
#    include <uchar.h>
#  endif
typedef char16_t orvexa_char;
#  if defined(ORVEXA_BUILDING)
#    define ORVEXA_API __attribute__((visibility("default")))
#  else
#    define ORVEXA_API
#  endif
#endif

typedef void* orvexa_key;

#ifdef __cplusplus
extern "C" {
#endif

/* Each returns 0 on success or a Windows error code: 2 no such key or value, 5 access denied,
 * 6 bad handle, 87 bad parameter, 234 value larger than the buffer (the size needed is stored). */

/* Ordinal 1: RegCloseKey. */
ORVEXA_API int32_t OrvexaCloseKey(orvexa_key key);
/* Ordinal 10: RegQueryValueExW. */
ORVEXA_API int32_t OrvexaQueryValue(orvexa_key key, const orvexa_char* valueName, uint32_t* reserved,
                                    uint32_t* type, uint8_t* data, uint32_t* byteCount);
/* Ordinal 12: RegSetValueExW. */
ORVEXA_API int32_t OrvexaSetValue(orvexa_key key, const orvexa_char* valueName, uint32_t reserved,
                                  uint32_t type, const uint8_t* data, uint32_t byteCount);
/* Ordinal 19: RegOpenKeyExW. */
ORVEXA_API int32_t OrvexaOpenKey(orvexa_key root, const orvexa_char* subKey, uint32_t options,
                                 uint32_t access, orvexa_key* result);
/* Ordinal 20: RegCreateKeyExW. */
ORVEXA_API int32_t OrvexaCreateKey(orvexa_key root, const orvexa_char* subKey, uint32_t reserved,
                                   orvexa_char* className, uint32_t options, uint32_t access,
                                   void* securityAttributes, orvexa_key* result,
                                   uint32_t* disposition);

#ifdef __cplusplus
}
#endif

#endif
