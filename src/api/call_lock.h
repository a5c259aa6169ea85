// The lock every export that reaches the library's state holds, so that calls from any number of
// threads take effect one at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace veneerkit {

// Taken and left with one atomic operation each when no other call holds it: the system mutex
// (winpthreads on Windows) costs more than a whole lookup there. A call that finds it held spins
// briefly, as most calls are short, then sleeps until it is left. Meets BasicLockable.
class CallLock {
public:
    void lock() {
        State expected = State::free;
        if (!state_.compare_exchange_strong(expected, State::held, std::memory_order_acquire))
            LockContended();
    }
    void unlock() {
        if (state_.exchange(State::free, std::memory_order_release) == State::heldWithSleepers)
            WakeOneSleeper();
    }

private:
    enum class State { free, held, heldWithSleepers };

    void LockContended();
    void WakeOneSleeper();

    std::atomic<State> state_{State::free};
    std::mutex sleepersLock_;
    std::condition_variable sleepersWake_;
};

}  // namespace veneerkit
