// Memory for the maps that one skin file fills, taken in large blocks and given back whole.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace veneerkit {

// A load builds its maps in a new generation and, once they have replaced the old ones, drops
// the older generations: nodes and strings are never freed one by one.
class SkinArena final : public std::pmr::memory_resource {
public:
    SkinArena() = default;
    SkinArena(const SkinArena&) = delete;
    SkinArena& operator=(const SkinArena&) = delete;

    // Later allocations come from a fresh generation.
    void BeginGeneration();
    // Gives back every generation but the newest; nothing of theirs may be in use any more.
    void DropOlderGenerations();
    // Gives back the newest generation, after the maps built in it are gone.
    void DropNewestGeneration();

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::vector<std::unique_ptr<std::pmr::monotonic_buffer_resource>> generations_;
};

}  // namespace veneerkit
