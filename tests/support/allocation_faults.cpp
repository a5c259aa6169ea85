/*
 * Replaces the global operator new and delete with versions that count blocks and bytes and can
 * refuse one chosen request. The plain forms go straight to Allocate and Release, while the
 * aligned forms add their own layout on top of these two, so the bookkeeping sits in one place.
 * The counters are unsynchronised globals shared by the operators and the query functions. A block
 * must be freed by the form of delete that matches its new, because the two layouts differ in what
 * lies just before the returned address.
 */
#include "allocation_faults.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace veneerkit::test {

namespace {

// The libraries run on one thread at a time, and so does every test that counts.
std::size_t made = 0;
// Sums the sizes passed to Allocate, without the header; for aligned blocks that includes their
// padding.
std::size_t bytesMade = 0;
std::size_t live = 0;
std::size_t bytesLive = 0;
std::size_t peakBytesLive = 0;
bool counting = false;
std::size_t counted = 0;
// 0 never matches, because counted is at least 1 by the time it is compared.
std::size_t failAt = 0;
bool failed = false;

// Each block starts with its size, for the count of live bytes; the header keeps the alignment
// that malloc gives.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Forwarding to malloc keeps the sanitizers' heap checks, leak detection included.
void* Allocate(std::size_t size) noexcept {
    // The count advances only while counting is on, and the refused request is counted too. With
    // failAt 3 the third request returns null; the fourth makes counted 4, so the failure does not
    // repeat. Returning before malloc leaves the other totals unchanged.
    if (counting && ++counted == failAt) {
        failed = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (block == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    ++made;
    bytesMade += size;
    ++live;
    bytesLive += size;
    if (bytesLive > peakBytesLive) peakBytesLive = bytesLive;
    return block + kHeader;
}

// Steps back over the header to the address malloc gave. Null is accepted because deleting a null
// pointer is valid.
void Release(void* memory) noexcept {
    if (memory == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    --live;
    // The size must be read before free, as the header is part of the block.
    bytesLive -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

// Over-aligned blocks keep the address that malloc gave just below the aligned one.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    // Leaves room for the saved pointer and for the widest shift to an aligned address, whatever
    // address Allocate returns.
    void* raw = Allocate(size + align + sizeof(void*));
    if (raw == nullptr) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw) + sizeof(void*);
    // Rounds up to a multiple of align. With 8-byte pointers, raw 4112 and align 64, start is 4120
    // and aligned is 4160; raw is then saved at 4152, inside the block.
    const auto aligned = (start + align - 1) / align * align;
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

// Fetches the saved address and releases that, since the aligned address has no size header before
// it.
void ReleaseAligned(void* memory) noexcept {
    if (memory != nullptr) Release(static_cast<void**>(memory)[-1]);
}

// Turns a null result into the exception that the throwing forms of new must give; no new-handler
// is consulted.
void* OrThrow(void* memory) {
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace

std::size_t AllocationsMade() {
    return made;
}
std::size_t BytesAllocated() {
    return bytesMade;
}
std::size_t AllocationsLive() {
    return live;
}
std::size_t BytesLive() {
    return bytesLive;
}
std::size_t PeakBytesLive() {
    return peakBytesLive;
}
void ResetPeakBytesLive() {
    // Blocks still live count towards the new peak, so it restarts from their total and not from
    // 0.
    peakBytesLive = bytesLive;
}

// Restarts the numbering and clears the failed flag, but leaves counting on or off as it was.
void ScheduleAllocationFailure(std::size_t number) {
    failAt = number;
    counted = 0;
    failed = false;
}

// Switching off keeps the count, so counting can pause and later resume at the next number.
void SetAllocationCounting(bool on) {
    counting = on;
}
std::size_t AllocationsCounted() {
    return counted;
}
bool AllocationFailed() {
    return failed;
}

}  // namespace veneerkit::test

using veneerkit::test::Allocate;
using veneerkit::test::AllocateAligned;
using veneerkit::test::OrThrow;
using veneerkit::test::Release;
using veneerkit::test::ReleaseAligned;

void* operator new(std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new[](std::size_t size) {
    return OrThrow(Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return OrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void operator delete(void* memory) noexcept {
    Release(memory);
}
void operator delete[](void* memory) noexcept {
    Release(memory);
}
// The size argument is not needed, as the header records it.
void operator delete(void* memory, std::size_t) noexcept {
    Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    Release(memory);
}
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    Release(memory);
}
// The alignment is ignored: the pointer saved below the block is enough to find its start.
void operator delete(void* memory, std::align_val_t) noexcept {
    ReleaseAligned(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    ReleaseAligned(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    ReleaseAligned(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    ReleaseAligned(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    ReleaseAligned(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    ReleaseAligned(memory);
}
