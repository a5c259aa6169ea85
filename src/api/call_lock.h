// The lock every export that reaches the library's state holds, so that calls from any number of
// threads take effect one at a time.
#pragma once

#include <atomic>

namespace veneerkit {

// Taken with one atomic exchange and left with one plain store when no other call holds it: the
// system mutex (winpthreads on Windows) costs more than a whole lookup there, and a lock that
// wakes sleepers needs a second exchange to be left. A call that finds it held spins briefly, as
// most calls are short, then yields, then sleeps in short steps until it is free. Meets
// BasicLockable.
class CallLock {
public:
    void lock() {
        if (held_.exchange(true, std::memory_order_acquire)) LockContended();
    }
    void unlock() { held_.store(false, std::memory_order_release); }

private:
    void LockContended();

    std::atomic<bool> held_{false};
};

}  // namespace veneerkit
