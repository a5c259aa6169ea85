/*
 * Picks the store's folder from environment variables, the first non-empty one winning, without
 * creating it or checking that it exists.
 */
#include <windows.h>

#include <string>

#include "store_system.h"

namespace orvexa {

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
        // Here the length counts the closing NUL: a 300-unit value gives 301, then 300 once the
        // buffer fits.
        value.resize(length);
    }
}

}  // namespace

std::optional<std::filesystem::path> StoreFolder() {
    if (auto home = Environment(L"ORVEXA_HOME"); !home.empty()) return std::filesystem::path(home);
    if (auto appData = Environment(L"APPDATA"); !appData.empty())
        return std::filesystem::path(appData) / L"Orvexa";
    return std::nullopt;
}

}  // namespace orvexa
