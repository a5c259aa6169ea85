// Orvexa's calls, bound from the library loaded as a host loads it; for the tests that link
// orvexa_headers.
#pragma once

#include <string>

#include "loaded_library.h"
#include "orvexa/orvexa.h"

namespace veneerkit::test {

struct OrvexaApi {
    explicit OrvexaApi(const std::string& path = ORVEXA_LIBRARY_PATH) : library(path) {}

    LoadedLibrary library;
    decltype(&OrvexaCloseKey) close = library.function<decltype(OrvexaCloseKey)>("OrvexaCloseKey");
    decltype(&OrvexaQueryValue) query =
        library.function<decltype(OrvexaQueryValue)>("OrvexaQueryValue");
    decltype(&OrvexaSetValue) set = library.function<decltype(OrvexaSetValue)>("OrvexaSetValue");
    decltype(&OrvexaOpenKey) open = library.function<decltype(OrvexaOpenKey)>("OrvexaOpenKey");
    decltype(&OrvexaCreateKey) create =
        library.function<decltype(OrvexaCreateKey)>("OrvexaCreateKey");
};

}  // namespace veneerkit::test
