/*
 * Gives a 64-bit seed that is drawn on the first call and stays the same for the life of the
 * process.
 */
#include <chrono>
#include <exception>
#include <random>

#include "platform/platform.h"

namespace veneerkit::platform {

std::uint64_t HashSeed() {
    static const std::uint64_t seed = [] {
        try {
            std::random_device device;
            // The shift binds tighter than ^, so one draw fills the upper half and the other the
            // lower.
            return std::uint64_t{device()} << 32 ^ device();
        } catch (const std::exception&) {
            return static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
        }
    }();
    return seed;
}

}  // namespace veneerkit::platform
