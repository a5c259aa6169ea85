// Runs a host session once without failure, then again and again with exactly the k-th allocation
// inside the libraries failing, for every k until a run needs fewer allocations than k. Each run
// is a child process of its own (fork), so that it starts from a freshly loaded library and a
// crash ends only that run.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veneerkit/veneerkit.h"

namespace veneerkit::test {

// What a call answered, formatted into a fixed buffer: while a library call runs, the host must
// not allocate, or its own allocations would be the ones that fail.
class Answer {
public:
    static Answer Of(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // A library text; "the caller's default" when it is the very pointer callerDefault.
    static Answer Text(const vk_char* text, const vk_char* callerDefault = nullptr);
    // Bytes as hexadecimal digits.
    static Answer Bytes(const void* data, std::size_t size);

    std::string_view view() const { return std::string_view(text_.data()); }
    bool operator==(const Answer& other) const { return view() == other.view(); }
    bool operator!=(const Answer& other) const { return !(*this == other); }

private:
    void Append(std::string_view text);

    std::array<char, 2048> text_{};
    std::size_t length_ = 0;
};

class SweepHost {
public:
    // Runs call as one counted call into the libraries. Without an allocation failure in it, it
    // must answer what the run without failure answered. With one, it may answer fallback instead;
    // the host then calls again, and that must answer as the run without failure did. unchanged,
    // when given, reads state that such a failed call must leave as it was.
    void Call(const char* name, std::string_view fallback, const std::function<Answer()>& call,
              const std::function<Answer()>& unchanged = nullptr);
    // Loads the library of api (an Api(path) with a member library, a LoadedLibrary) as a counted
    // step, since its static initialisers run then; false when it did not load.
    template <typename Api>
    bool Load(std::optional<Api>& api, const std::string& path) {
        Call("loading the library", "", [&] {
            api.emplace(path);
            return Answer::Of(api->library.loaded() ? "loaded" : "not loaded");
        });
        return api && api->library.loaded();
    }
    // Unloads it as a counted step: the static destructors run then.
    template <typename Api>
    void Unload(std::optional<Api>& api) {
        Call("unloading the library", "", [&] {
            api.reset();
            return Answer::Of("unloaded");
        });
    }
    // What the host sees outside the libraries, uncounted; it must be as in the run without
    // failure.
    void Observe(const char* name, const std::function<Answer()>& look);

private:
    friend class AllocationSweep;
    SweepHost(int output, const std::vector<std::string>* expected)
        : output_(output), expected_(expected) {}
    void Fault(const char* name, const std::string& message);
    Answer Counted(const std::function<Answer()>& call, bool& threw);
    void Record(const Answer& answer);
    std::string_view Expected(const char* name);

    int output_;
    const std::vector<std::string>* expected_;  // null in the run without failure
    std::size_t step_ = 0;
};

struct SweepFault {
    std::size_t failAt;  // the allocation that failed; 0 in the run without failure
    std::string text;
};

struct SweepResult {
    std::size_t allocationPoints = 0;  // allocations of the run without failure
    std::vector<SweepFault> faults;
    // One line for each distinct fault, with the first allocation that shows it and how many do.
    std::vector<std::string> Summary() const;
};

class AllocationSweep {
public:
    // resetState runs before each run, in the test process; session runs in the child.
    AllocationSweep(std::function<void(SweepHost&)> session, std::function<void()> resetState);
    SweepResult Run();

private:
    // One run in a child process; failAt 0 is the run without failure. Returns the child's lines.
    std::vector<std::string> RunChild(std::size_t failAt, std::string& ending);
    void ChildBody(int output, std::size_t failAt);

    std::function<void(SweepHost&)> session_;
    std::function<void()> resetState_;
    std::vector<std::string> expected_;
};

// Sweeps session with the settings store (ORVEXA_HOME) emptied before each run, prints how many
// allocations it covered and how long it took, and fails the test with each distinct fault.
void ExpectEveryAllocationFailureSurvived(std::function<void(SweepHost&)> session);

}  // namespace veneerkit::test
