#include "context/skin_arena.h"

namespace veneerkit {

namespace {

// Blocks start at this size and grow, so a small skin takes one block and a large one few.
constexpr std::size_t kFirstBlock = 16 * 1024;

}  // namespace

void SkinArena::BeginGeneration() {
    generations_.reserve(generations_.size() + 1);
    generations_.push_back(std::make_unique<std::pmr::monotonic_buffer_resource>(kFirstBlock));
}

void SkinArena::DropOlderGenerations() {
    if (generations_.size() > 1) generations_.erase(generations_.begin(), generations_.end() - 1);
}

void SkinArena::DropNewestGeneration() {
    if (!generations_.empty()) generations_.pop_back();
}

void* SkinArena::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (generations_.empty()) BeginGeneration();
    return generations_.back()->allocate(bytes, alignment);
}

}  // namespace veneerkit
