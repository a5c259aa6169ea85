#pragma once

#include <string>

#include "loaded_library.h"
#include "veneerkit/veneerkit.h"

namespace veneerkit::test {

// The 22 exports, bound by name from the built library as a host binds them.
struct VeneerkitApi {
    explicit VeneerkitApi(const std::string& path = VENEERKIT_LIBRARY_PATH);

    LoadedLibrary library;
#define VENEERKIT_EXPORT(ordinal, name) decltype(&::name) name;
#include "api/veneerkit_exports.inc"
#undef VENEERKIT_EXPORT
};

}  // namespace veneerkit::test
