/*
 * Builds folder paths from environment variables; whether the folder exists is not checked, and
 * none is created.
 */
#include "platform/settings_folder.h"

#include <windows.h>

#include <string>

namespace veneerkit::platform {

namespace {

// The variable's value; empty when it is unset or empty.
std::wstring Environment(const wchar_t* name) {
    std::wstring value(256, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) return {};
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        // Here length includes the NUL: a value of 300 units asks for 301. The loop asks again, as
        // the value may have grown in between.
        value.resize(length);
    }
}

}  // namespace

std::optional<std::filesystem::path> EnvironmentFolder(const char* variable) {
    const std::string name(variable);
    // Each char is widened by itself without decoding, so the name has to be ASCII.
    const std::wstring value = Environment(std::wstring(name.begin(), name.end()).c_str());
    if (value.empty()) return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> ApplicationSettingsFolder(std::string_view name) {
    const std::wstring appData = Environment(L"APPDATA");
    if (appData.empty()) return std::nullopt;
    return std::filesystem::path(appData) / std::wstring(name.begin(), name.end());
}

}  // namespace veneerkit::platform
