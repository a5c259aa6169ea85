#include "console_output.h"

#include <cstdio>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace veneerkit::tool {

namespace {

void Write(std::FILE* stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

}  // namespace

void PrepareConsole() {
#if defined(_WIN32)
    // The text is UTF-8 already; text mode would turn "\n" into "\r\n" and a console would show
    // the bytes in its own code page.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
#endif
}

void PrintLine(std::string_view utf8) {
    Write(stdout, utf8);
    Write(stdout, "\n");
}

void PrintJson(const Json& value) {
    PrintLine(value.dump(2, ' ', false, Json::error_handler_t::replace));
}

void PrintError(std::string_view message) {
    std::string line = "veneerkit: ";
    for (const char c : message) line += c == '\n' || c == '\r' ? ' ' : c;
    std::fflush(stdout);
    Write(stderr, line);
    Write(stderr, "\n");
}

}  // namespace veneerkit::tool
