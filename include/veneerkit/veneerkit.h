/* Veneerkit: the skin (visual theme) service of the product family's desktop applications.
 *
 * Every text argument is a NUL-terminated UTF-16 string and may be null; null counts as empty.
 * The library keeps no argument pointer beyond the call. Returned texts are owned by the library:
 * never free or modify them. Each stays valid as its function says, and at most until the library
 * is unloaded.
 *
 * Threads: any export may be called from any thread, and calls may overlap. Each takes effect
 * whole, one at a time, as in some order of the same calls made from one thread (a lock inside
 * the library; the colour conversions need none). A returned text lives as its function says
 * whichever thread makes the call that ends it: a module's texts are the module's, the theme texts
 * the process's. So a thread reads a text only while no other thread can make such a call: give
 * each thread (or plugin) a module of its own, and hold a lock of the host's own around a theme
 * text's call and its reading, or copy it under that lock.
 *
 * When memory runs out, a call answers as for an unregistered module (a text query gives its
 * defaultValue pointer itself), a theme text is the empty text and any other result 0; no module
 * is left half registered and no theme list half made, and SetThemeName answers 1 whenever the name
 * was stored. Each skin file's settings are replaced whole or not at all, so a module whose
 * InitializeSkins answered 0 so may hold its new common skin with its earlier module skin until the
 * next InitializeSkins. Calling again once memory is back answers as usual. */
#ifndef VENEERKIT_VENEERKIT_H
#define VENEERKIT_VENEERKIT_H

/* The version of the library this header belongs to. */
#define VENEERKIT_VERSION_MAJOR 1
#define VENEERKIT_VERSION_MINOR 0
#define VENEERKIT_VERSION_PATCH 0

#include <stdint.h>

#if defined(_WIN32)
#include <stddef.h>
typedef wchar_t vk_char;
#if defined(VENEERKIT_BUILDING)
#define VENEERKIT_API __declspec(dllexport)
#else
#define VENEERKIT_API __declspec(dllimport)
#endif
#else
#if defined(__cplusplus)
typedef char16_t vk_char;
#else
#include <uchar.h>
typedef char16_t vk_char;
#endif
#if defined(VENEERKIT_BUILDING)
#define VENEERKIT_API __attribute__((visibility("default")))
#else
#define VENEERKIT_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Module registration. moduleName is matched exactly (case-sensitive) and also names the
 * module's skin sub-folder of the selected theme. */

/* Registers moduleName and loads its skins. 1 when registered (newly or already), 0 for a null or
 * empty name. A module already registered is left as it is. */
VENEERKIT_API int InitializeLibrary(const vk_char* moduleName);

/* Removes the registration of moduleName. 1 when one was removed, else 0. Texts returned for the
 * module become invalid. */
VENEERKIT_API int UnitializeLibrary(const vk_char* moduleName);

/* Reloads the module's skins from the theme selected now. 1 when both the theme's common and the
 * module's own skin.ini were loaded, 0 otherwise (and for an unregistered module). */
VENEERKIT_API int InitializeSkins(const vk_char* moduleName);

/* Per-module queries. For an unregistered module each returns its default argument itself (text:
 * the very pointer passed, null included). For a registered module a text result is never null:
 * the value found, a copy of defaultValue, or the empty text. useCommon nonzero lets the theme's
 * common skin.ini answer when the module's own file has no non-empty value. */

/* Text of key in section. Valid until the next GetSkinsOption, GetSkinsColor, GetControlPos or
 * GetSkinsToInt for the same module, or its UnitializeLibrary. */
VENEERKIT_API const vk_char* GetSkinsOption(const vk_char* moduleName, const vk_char* section,
                                            const vk_char* key, const vk_char* defaultValue,
                                            int useCommon);

/* The section's keys, lower-cased, in sorted order, joined by separator (null joins with nothing).
 * Valid until the next GetAllKeyArrBySection for the same module, or its UnitializeLibrary. */
VENEERKIT_API const vk_char* GetAllKeyArrBySection(const vk_char* moduleName,
                                                   const vk_char* section, const vk_char* separator,
                                                   const vk_char* defaultValue);

/* Full path of the existing file or folder that key names, relative to the folder of the file
 * that answered (the module's or "common"), when it lies inside the selected theme's folder by its
 * text and, links resolved, on disk; otherwise a copy of defaultValue. Device names (NUL, COM1 and
 * the like), FIFOs, sockets and values longer than 32767 units name no file. On POSIX the path
 * comes with "." and ".." resolved, as Windows resolves them. Valid until the next GetSkinsFile
 * for the same module, or its UnitializeLibrary. */
VENEERKIT_API const vk_char* GetSkinsFile(const vk_char* moduleName, const vk_char* section,
                                          const vk_char* key, const vk_char* defaultValue,
                                          int useCommon);

/* Colour value (red in bits 0-7, green 8-15, blue 16-23) of key; defaultColor when missing. */
VENEERKIT_API int GetSkinsColor(const vk_char* moduleName, const vk_char* section,
                                const vk_char* key, int defaultColor, int useCommon);

/* Writes the integers of the keys Left, Top, Width and Height of section (0 for each one missing)
 * through the four pointers; a null pointer is skipped. Writes nothing for an unregistered
 * module. */
VENEERKIT_API void GetControlPos(const vk_char* moduleName, const vk_char* section, int* left,
                                 int* top, int* width, int* height, int useCommon);

/* Decimal integer that the value of key begins with (0 when it holds no number; saturated at the
 * 32-bit limits); defaultValue when missing. */
VENEERKIT_API int GetSkinsToInt(const vk_char* moduleName, const vk_char* section,
                                const vk_char* key, int defaultValue, int useCommon);

/* Colour texts: "RRGGBB" (with any "#" around it) or "r,g,b" (bare or inside "rgb(...)"). */

/* Colour value of either form: the triple form when text holds "rgb", "RGB" or ",". */
VENEERKIT_API int CStringToColor(const vk_char* text);
/* Colour value of the hexadecimal form. */
VENEERKIT_API int CStringHexToDec(const vk_char* text);
/* Colour value of the triple form; each number counts by its low 8 bits, a missing one is 0. */
VENEERKIT_API int CStringRGBToDec(const vk_char* text);
/* (color1 * a + color2 * (255 - a)) / 256 per channel, a being the low 8 bits of alpha. */
VENEERKIT_API int BlendColorTrans(int color1, int color2, int alpha);

/* Themes: the entries of the folder "skins" beside the host executable, its ".." entry included,
 * whose common\skin.ini names them (key Description of section Skin); a name that holds a path
 * separator is none. They are listed in the ordinal order of their names; of two folders with one
 * name, the later in the listing's order. */

/* Stores displayName as the selected theme. 1 when stored, 0 for a null, empty or over-long
 * (1024 units or more, which a read could not give back) name and when the settings store fails. */
VENEERKIT_API int SetThemeName(const vk_char* displayName);
/* The selected theme's name as stored, "Default" when none is. Valid until the next GetThemeName.
 */
VENEERKIT_API const vk_char* GetThemeName(void);
/* Lists the installed themes again when forceReload is nonzero or nothing is listed yet. */
VENEERKIT_API void LoadAllThemeAndPath(int forceReload);
/* Number of installed themes. */
VENEERKIT_API uintptr_t GetAllThemesCount(void);
/* Name of the theme at index, or the empty text. Valid until LoadAllThemeAndPath(nonzero). */
VENEERKIT_API const vk_char* GetThemeNameByIndex(int index);
/* Folder (no trailing separator) of the theme at index, or the empty text. Valid until
 * LoadAllThemeAndPath(nonzero). */
VENEERKIT_API const vk_char* GetThemePathByIndex(int index);
/* All theme names joined by separator. Valid until the next GetAllThemesName. */
VENEERKIT_API const vk_char* GetAllThemesName(const vk_char* separator);
/* Folder, with a trailing separator, of the named theme; of the first theme when none has that
 * name; empty when no theme is installed. Valid until the next GetThemePath. */
VENEERKIT_API const vk_char* GetThemePath(const vk_char* displayName);
/* 1 when a theme of exactly that name is installed, else 0. */
VENEERKIT_API int ThemeExists(const vk_char* displayName);

#ifdef __cplusplus
}
#endif

#endif
