#include <windows.h>

#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

// One step of splitmix64: every bit of the state reaches every bit of the result.
std::uint64_t Mixed(std::uint64_t state) {
    state += 0x9E3779B97F4A7C15u;
    state = (state ^ (state >> 30)) * 0xBF58476D1CE4E5B9u;
    state = (state ^ (state >> 27)) * 0x94D049BB133111EBu;
    return state ^ (state >> 31);
}

std::uint64_t AddressBits(const void* address) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
}

}  // namespace

// Not the system's random generator: std::random_device reaches it through advapi32, whose load
// with the libraries it brings costs a new process about 5 ms under Wine, as much as reading
// twenty themes. The seed has only to be unknown to whoever writes a file, and a file is written
// before the process that reads it starts: the performance counter and the time to the tenth of a
// microsecond at the first parse, and the addresses the loader chose for this process's stack,
// heap and library, are not known to its writer.
std::uint64_t HashSeed() {
    static const std::uint64_t seed = [] {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        FILETIME now{};
        GetSystemTimePreciseAsFileTime(&now);
        const int onStack = 0;
        std::uint64_t state = Mixed(static_cast<std::uint64_t>(counter.QuadPart));
        state = Mixed(state ^
                      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime));
        state = Mixed(state ^ (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32 |
                               GetCurrentThreadId()));
        state = Mixed(state ^ AddressBits(&onStack));
        state = Mixed(state ^ AddressBits(GetProcessHeap()));
        return Mixed(state ^ AddressBits(reinterpret_cast<const void*>(&HashSeed)));
    }();
    return seed;
}

}  // namespace veneerkit::platform
