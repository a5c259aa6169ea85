#include "platform/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace veneerkit::platform {

void PrepareUtf8Console() {
    // The text is UTF-8 already; text mode would turn "\n" into "\r\n" and a console would show
    // the bytes in its own code page.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
}

void PrepareMessageStreams() {
    // Text mode would turn "\r\n" into "\n" and stop at a ^Z; a vanished reader makes a write
    // fail here already.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace veneerkit::platform
