// A replacement of the global operator new family for the whole test program: it counts the
// allocations, and it can make one chosen allocation fail as if memory had run out. Every shared
// library that the program loads and that uses the shared C++ runtime allocates through it too.
#pragma once

#include <cstddef>

namespace veneerkit::test {

// Allocations made through operator new since the program started, and those not yet freed.
std::size_t AllocationsMade();
std::size_t AllocationsLive();
// Bytes asked for through operator new since the program started, freed or not.
std::size_t BytesAllocated();
// Bytes asked for and not yet freed; the most there were at once since the program started or the
// last reset.
std::size_t BytesLive();
std::size_t PeakBytesLive();
void ResetPeakBytesLive();

// From now on the allocation numbered failAt (from 1) among the counted ones fails once: operator
// new throws std::bad_alloc and its nothrow forms return null. 0 lets every allocation succeed.
// Counting starts at 0 and is off until SetAllocationCounting(true).
void ScheduleAllocationFailure(std::size_t failAt);
void SetAllocationCounting(bool on);
std::size_t AllocationsCounted();
// Whether the scheduled failure has happened.
bool AllocationFailed();

}  // namespace veneerkit::test
