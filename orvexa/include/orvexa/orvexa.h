/* Orvexa: a per-user settings store with the calls and error codes of the Windows registry.
 * Keys are paths of names separated by "\" under a predefined root: 0x80000000 (classes root),
 * 0x80000001 (current user), 0x80000002 (local machine), 0x80000003 (users), 0x80000005 (current
 * config), passed sign-extended to pointer size (0xFFFFFFFF80000001). Every root is kept in the
 * one store file of the user. Names of keys and values match regardless of ASCII letter case and
 * keep the spelling they were created with; a value keeps its type and bytes exactly as given.
 *
 * The store is the file "store.orvexa", beside its lock file "store.lock", in the folder named by
 * the environment variable ORVEXA_HOME, else in %APPDATA%\Orvexa on Windows and in
 * $XDG_CONFIG_HOME/orvexa or ~/.config/orvexa elsewhere. Every call reads the file afresh, so
 * writes of other processes show at once; a write replaces the file whole under a lock shared by
 * all processes, through a new temporary file "store.tmp-<16 hexadecimal digits>" beside it. A
 * damaged store file, one larger than 16 MiB or anything but a regular file at its name (a folder,
 * a device or a pipe, also through a link) reads as empty and is kept beside as
 * "store.corrupt-<seconds>" when the next write replaces it; on Windows, where Wine would move
 * what a Unix link points to, a link, device or pipe there stays and writes fail with 5. A link at
 * the name of the lock file is never followed: writes fail with 5 while it is there. */
#ifndef ORVEXA_ORVEXA_H
#define ORVEXA_ORVEXA_H

#include <stdint.h>

#if defined(_WIN32)
#include <stddef.h>
typedef wchar_t orvexa_char;
#if defined(ORVEXA_BUILDING)
#define ORVEXA_API __declspec(dllexport)
#else
#define ORVEXA_API __declspec(dllimport)
#endif
#else
#if !defined(__cplusplus)
#include <uchar.h>
#endif
typedef char16_t orvexa_char;
#if defined(ORVEXA_BUILDING)
#define ORVEXA_API __attribute__((visibility("default")))
#else
#define ORVEXA_API
#endif
#endif

typedef void* orvexa_key;

#ifdef __cplusplus
extern "C" {
#endif

/* Each returns 0 on success or a Windows error code: 2 no such key or value, 3 the store folder
 * cannot be made, 5 access denied (the handle lacks the right, or the store file cannot be
 * replaced), 6 bad handle, 50 unsupported option, 87 bad parameter, 234 value larger than the
 * buffer, 223 the store would grow beyond 16 MiB (16777216 bytes, the most a store file holds;
 * nothing is written), 998 null data with a nonzero size, 1018 the key is gone (the store file was
 * damaged after the key was opened). Text arguments are NUL-terminated UTF-16; a null name is
 * empty. */

/* Ordinal 1, like RegCloseKey: closes a handle from OrvexaOpenKey or OrvexaCreateKey; 6 for any
 * other value, also a handle already closed. Closing a predefined root does nothing and gives 0. */
ORVEXA_API int32_t OrvexaCloseKey(orvexa_key key);

/* Ordinal 10, like RegQueryValueExW: reads the value `valueName` (empty or null: the key's
 * default value). reserved must be null. When `type` is not null it receives the value's type.
 * With `data` null and `byteCount` not null, *byteCount receives the size. With `data`,
 * `byteCount` must not be null: when *byteCount is smaller than the value, 234 comes back with
 * the size in *byteCount and nothing copied; otherwise the bytes are copied and *byteCount is set
 * to their number. Needs a handle opened with KEY_QUERY_VALUE (0x1). */
ORVEXA_API int32_t OrvexaQueryValue(orvexa_key key, const orvexa_char* valueName,
                                    uint32_t* reserved, uint32_t* type, uint8_t* data,
                                    uint32_t* byteCount);

/* Ordinal 12, like RegSetValueExW: stores `byteCount` bytes of any type under `valueName`
 * (at most 16383 units; empty or null: the default value), replacing an earlier value of that
 * name. Nothing is added to or checked in the bytes, also for text types. reserved is ignored.
 * Needs a handle opened with KEY_SET_VALUE (0x2). On failure the stored value is as before. */
ORVEXA_API int32_t OrvexaSetValue(orvexa_key key, const orvexa_char* valueName, uint32_t reserved,
                                  uint32_t type, const uint8_t* data, uint32_t byteCount);

/* Ordinal 19, like RegOpenKeyExW: opens the existing key `subKey` below `root` (a predefined root
 * or an open key). Empty names from a leading, trailing or doubled "\" are skipped; an empty or
 * null path opens `root` itself. Key names have at most 255 units, paths at most 512 levels.
 * options is 0 or REG_OPTION_OPEN_LINK (8), which changes nothing here. `access` asks for key
 * rights (KEY_READ 0x20019, KEY_ALL_ACCESS 0xF003F, generic rights); all are granted. *result
 * receives a new handle, distinct from every other open one, or null on failure. Never writes. */
ORVEXA_API int32_t OrvexaOpenKey(orvexa_key root, const orvexa_char* subKey, uint32_t options,
                                 uint32_t access, orvexa_key* result);

/* Ordinal 20, like RegCreateKeyExW: opens `subKey` as OrvexaOpenKey does, first making every
 * missing key on the path. subKey must not be null. options 0 (REG_OPTION_NON_VOLATILE); the
 * volatile, link and backup options give 50. reserved, className and securityAttributes are
 * ignored. A non-null `disposition` receives 1 when a key was made, 2 when it existed. */
ORVEXA_API int32_t OrvexaCreateKey(orvexa_key root, const orvexa_char* subKey, uint32_t reserved,
                                   orvexa_char* className, uint32_t options, uint32_t access,
                                   void* securityAttributes, orvexa_key* result,
                                   uint32_t* disposition);

#ifdef __cplusplus
}
#endif

#endif
