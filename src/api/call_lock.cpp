#include "api/call_lock.h"

#include <chrono>
#include <thread>

namespace veneerkit {

namespace {
constexpr int kSpins = 100;
constexpr int kYields = 100;
// Short beside a load, which is what holds the lock for long.
constexpr std::chrono::microseconds kSleep{50};
}  // namespace

void CallLock::LockContended() {
    for (int attempt = 0;; ++attempt) {
        // Read before each exchange, so that waiting calls do not take the line from the holder.
        if (!held_.load(std::memory_order_relaxed) &&
            !held_.exchange(true, std::memory_order_acquire))
            return;
        if (attempt < kSpins) continue;
        if (attempt < kSpins + kYields)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(kSleep);
    }
}

}  // namespace veneerkit
