// Orvexa's calls, bound by name from the library loaded as a host loads it; for the tests that
// link orvexa_headers.
#pragma once

#include <string>

#include "loaded_library.h"
#include "orvexa/orvexa.h"

namespace veneerkit::test {

struct OrvexaApi {
    explicit OrvexaApi(const std::string& path = ORVEXA_LIBRARY_PATH) : library(path) {}

    LoadedLibrary library;
#define ORVEXA_EXPORT(ordinal, name) \
    decltype(&::name) name = library.function<decltype(::name)>(#name);
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT

    // For the helper processes, which have no test to fail: whether every call was found.
    bool bound() const {
        bool all = library.loaded();
#define ORVEXA_EXPORT(ordinal, name) all = all && name != nullptr;
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
        return all;
    }
};

}  // namespace veneerkit::test
