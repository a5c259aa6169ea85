#include "platform/program_entry.h"

#include <string>
#include <vector>

#include "platform/utf8_text.h"

// The wide arguments carry every character; the narrow ones only those of the code page.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(
            veneerkit::platform::EncodeUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return Utf8Main(argc, pointers.data());
}
