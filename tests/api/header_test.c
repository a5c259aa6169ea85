/* The public header compiles as strict C on its own. */
#include "veneerkit/veneerkit.h"

int header_test_uses_the_types(const vk_char* name) {
    return InitializeLibrary(name);
}
