#include "platform/win32/module_file_name.h"

#include "platform/win32/long_path.h"

namespace veneerkit::platform {

std::u16string ModuleFileName(HMODULE module) {
    // The result equals the capacity whenever the path was cut (with or without a NUL written),
    // so grow until it is smaller.
    std::u16string buffer(MAX_PATH, u'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(buffer.size());
        const DWORD length =
            GetModuleFileNameW(module, reinterpret_cast<wchar_t*>(buffer.data()), capacity);
        if (length == 0) return {};
        if (length < capacity) {
            buffer.resize(length);
            return OrdinaryPathForm(std::move(buffer));
        }
        if (capacity >= 32768 * 2) return {};
        buffer.assign(static_cast<std::size_t>(capacity) * 2, u'\0');
    }
}

}  // namespace veneerkit::platform
