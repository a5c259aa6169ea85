#include "api/call_lock.h"

namespace veneerkit {

namespace {
constexpr int kSpins = 100;
}  // namespace

void CallLock::LockContended() {
    for (int spin = 0; spin < kSpins; ++spin) {
        State expected = State::free;
        if (state_.load(std::memory_order_relaxed) == State::free &&
            state_.compare_exchange_weak(expected, State::held, std::memory_order_acquire))
            return;
    }
    std::unique_lock<std::mutex> sleepers(sleepersLock_);
    // The mark set before each sleep makes whoever leaves the lock wake a sleeper. A caller that
    // takes the lock this way leaves it marked: at most one needless wake.
    while (state_.exchange(State::heldWithSleepers, std::memory_order_acquire) != State::free)
        sleepersWake_.wait(sleepers);
}

void CallLock::WakeOneSleeper() {
    // A sleeper marks the lock while it holds sleepersLock_ and lets go of it only as it sleeps:
    // once this has taken it, the sleeper that set the mark is asleep and the wake cannot be lost.
    { const std::lock_guard<std::mutex> sleepersAsleep(sleepersLock_); }
    sleepersWake_.notify_one();
}

}  // namespace veneerkit
