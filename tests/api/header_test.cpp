// The C++ header compiles as strict C++17 on its own.
#include "veneerkit/veneerkit.hpp"

int HeaderTestUsesTheWrapper(const vk_char* name) {
    veneerkit::Module module(name);
    return module.Integer(nullptr, nullptr, 0);
}
