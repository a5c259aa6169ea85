#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orvexa {

// What a key handle stands for: a key named by its root and the folded names below it, and the
// rights it was opened with. A key is named rather than pointed at, since every call reads the
// store afresh.
struct OpenedKey {
    uint32_t root = 0;
    std::vector<std::u16string> foldedPath;
    uint32_t rights = 0;
};

// The process's open key handles. Values are never reused, so a closed handle stays invalid.
class KeyHandles {
public:
    static KeyHandles& Process();

    uintptr_t Add(OpenedKey key);
    // The key of an open handle or of a predefined root; none for any other value.
    std::optional<OpenedKey> Resolve(uintptr_t handle) const;
    // False when the handle is not open.
    bool Remove(uintptr_t handle);

private:
    mutable std::mutex mutex_;
    std::map<uintptr_t, OpenedKey> open_;
    // Multiples of four, as kernel handles are, far below the predefined roots.
    uintptr_t next_ = 0x1000;
};

}  // namespace orvexa
