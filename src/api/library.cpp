#include "api/library.h"

namespace veneerkit {

namespace {
// A namespace-scope object, so that it exists from load to unload and never on first use.
Library library;
}  // namespace

Library& TheLibrary() {
    return library;
}

}  // namespace veneerkit
