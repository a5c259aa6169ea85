/*
 * Binds each listed function pointer to the library's export of the same name, at construction.
 */
#include "veneerkit_api.h"

namespace veneerkit::test {

VeneerkitApi::VeneerkitApi(const std::string& path) : library(path) {
#define VENEERKIT_EXPORT(ordinal, name) \
    name = library.function<std::remove_pointer_t<decltype(name)>>(#name);
#include "api/veneerkit_exports.inc"
#undef VENEERKIT_EXPORT
}

}  // namespace veneerkit::test
