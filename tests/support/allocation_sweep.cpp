/*
 * Forks a child for each run of a session and compares what the library calls answer when an
 * allocation fails with what they answer when none does. The child reports through a pipe in
 * tagged lines: S for a step begun, A for an answer, F for a fault, X for the end. The A lines of
 * the first run become expected_, which later children inherit through fork and step through with
 * step_, so a session must take the same steps in the same order in every run. The parent turns F
 * lines and bad endings into a SweepResult.
 */
#include "allocation_sweep.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "allocation_faults.h"
#include "skins_tree.h"

// Present when the program runs under LeakSanitizer.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer's own name
extern "C" int __lsan_do_recoverable_leak_check(void) __attribute__((weak));

namespace veneerkit::test {

namespace {

// A pipe may take just part of the text, so the loop goes on from the first byte not yet written.
// An interrupted write is tried again; another error drops the rest.
void WriteAll(int output, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = write(output, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Name "open" of kind S goes out as "S", a tab, "open" and a newline. Run drops the first two
// characters, and Lines splits at newlines, so text must not hold one.
void WriteLine(int output, char kind, std::string_view text) {
    WriteAll(output, std::string(1, kind) + '\t' + std::string(text) + '\n');
}

// Text after the last newline is left out, so a line that a crash cut short is not taken for a
// whole one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// End of file comes when no process holds the write end any more, so the caller must close its own
// copy first.
std::string ReadAll(int input) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(input, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

Answer Answer::Of(const char* format, ...) {
    Answer answer;
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(answer.text_.data(), answer.text_.size(), format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text would have needed, so 3000 becomes 2047, the
    // last index of the buffer, where the closing zero stands.
    answer.length_ =
        length < 0 ? 0 : std::min(static_cast<std::size_t>(length), answer.text_.size() - 1);
    return answer;
}

Answer Answer::Text(const vk_char* text, const vk_char* callerDefault) {
    // Compares the pointers, not the characters: an equal text at another address is written out
    // in quotes.
    if (text != nullptr && text == callerDefault) return Of("the caller's default");
    if (text == nullptr) return Of("null");
    Answer answer;
    answer.Append("\"");
    for (; *text != 0; ++text) {
        const auto unit = static_cast<unsigned>(*text);
        char escaped[8];
        if (unit >= 0x20 && unit < 0x7F) {
            escaped[0] = static_cast<char>(unit);
            escaped[1] = 0;
        } else {
            std::snprintf(escaped, sizeof escaped, "\\u%04X", unit);
        }
        answer.Append(escaped);
    }
    answer.Append("\"");
    return answer;
}

// Two digits a byte: 0A FF gives "0aff". 2047 characters hold 1023 whole bytes, and Append cuts
// what is beyond.
Answer Answer::Bytes(const void* data, std::size_t size) {
    Answer answer;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t index = 0; index < size; ++index) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[index]);
        answer.Append(digits);
    }
    return answer;
}

void Answer::Append(std::string_view text) {
    // One byte is kept back for the closing zero, which view() needs to find the end. length_
    // stays at most size - 1, so the subtraction cannot wrap.
    const std::size_t room = text_.size() - 1 - length_;
    const std::size_t count = std::min(room, text.size());
    std::memcpy(text_.data() + length_, text.data(), count);
    length_ += count;
    text_[length_] = 0;
}

// Counting is on just around call, so what the host allocates for its own strings is not counted.
// The answer for a throw is formatted beforehand, and the catch makes sure counting is switched
// off again.
Answer SweepHost::Counted(const std::function<Answer()>& call, bool& threw) {
    Answer answer = Answer::Of("an exception");
    threw = false;
    SetAllocationCounting(true);
    try {
        answer = call();
    } catch (...) {
        threw = true;
    }
    SetAllocationCounting(false);
    return answer;
}

void SweepHost::Fault(const char* name, const std::string& message) {
    WriteLine(output_, 'F', std::string(name) + ": " + message);
}

void SweepHost::Record(const Answer& answer) {
    WriteLine(output_, 'A', answer.view());
}

// Hands out the answers in the order they were recorded, one a step. Past the last one it reports
// a fault and returns an empty view, which the caller then compares like any other answer.
std::string_view SweepHost::Expected(const char* name) {
    if (step_ < expected_->size()) return (*expected_)[step_++];
    Fault(name, "a step more than the run without failure took");
    return {};
}

void SweepHost::Call(const char* name, std::string_view fallback,
                     const std::function<Answer()>& call,
                     const std::function<Answer()>& unchanged) {
    // Read before the call and outside the counting, so that looking at the state cannot use up
    // the failure meant for the call.
    const Answer before = unchanged ? unchanged() : Answer();
    // Sent before the call: if the call crashes, this is the last step the parent has read and can
    // name.
    WriteLine(output_, 'S', name);
    // Asked before and after the call, this tells a failure inside the call from one in an earlier
    // step, which gives no right to the fallback.
    const bool failedEarlier = AllocationFailed();
    bool threw = false;
    const Answer answer = Counted(call, threw);
    const bool failedHere = !failedEarlier && AllocationFailed();
    if (threw) Fault(name, "let an exception reach the host");
    if (expected_ == nullptr) return Record(answer);
    const std::string_view expected = Expected(name);
    // The normal answer is accepted even when an allocation failed on the way, and then neither
    // unchanged nor a second call follows.
    if (answer.view() == expected) return;
    const std::string answered = "answered " + std::string(answer.view());
    const std::string normally = "the run without failure answered " + std::string(expected);
    // No allocation failed in this call, so a different answer may be the after-effect of a
    // failure in an earlier step.
    if (!failedHere) return Fault(name, answered + "; " + normally);
    // If the normal answer is "loaded" and the fallback is "null", then "not loaded" is a fault
    // here, while "null" goes on to the checks below.
    if (answer.view() != fallback)
        return Fault(name, answered + " when memory ran out, neither its fallback " +
                               std::string(fallback) + " nor what " + normally);
    if (unchanged) {
        const Answer after = unchanged();
        if (after != before)
            Fault(name, "failed, yet changed " + std::string(before.view()) + " to " +
                            std::string(after.view()));
    }
    // The second call is compared with the same expected answer and takes no step of its own, so
    // step_ stays in line with the recorded answers.
    const Answer retried = Counted(call, threw);
    if (threw) Fault(name, "let an exception reach the host when called again");
    if (retried.view() != expected)
        Fault(name, "called again after it failed, " + std::string("answered ") +
                        std::string(retried.view()) + "; " + normally);
}

// Takes one step from the same sequence as Call, but has no fallback: a failure in an earlier call
// does not excuse a different sight.
void SweepHost::Observe(const char* name, const std::function<Answer()>& look) {
    WriteLine(output_, 'S', name);
    const Answer seen = look();
    if (expected_ == nullptr) return Record(seen);
    const std::string_view expected = Expected(name);
    if (seen.view() != expected)
        Fault(name, "the host sees " + std::string(seen.view()) +
                        "; after the run without failure it saw " + std::string(expected));
}

AllocationSweep::AllocationSweep(std::function<void(SweepHost&)> session,
                                 std::function<void()> resetState)
    : session_(std::move(session)), resetState_(std::move(resetState)) {}

void AllocationSweep::ChildBody(int output, std::size_t failAt) {
    // A null list makes the host record its answers instead of comparing them.
    SweepHost host(output, failAt == 0 ? nullptr : &expected_);
    ScheduleAllocationFailure(failAt);
    const std::size_t liveBefore = AllocationsLive();
    session_(host);
    // Compared with the count taken before the session, so the session must have unloaded its
    // libraries by now. The cast to signed shows one allocation fewer than before as -1 instead of
    // a huge number.
    if (const std::size_t live = AllocationsLive(); live != liveBefore)
        host.Fault("the whole session",
                   std::to_string(static_cast<long long>(live - liveBefore)) +
                       " allocations not freed after the libraries were unloaded");
    // A weak symbol that nothing defines has a null address, so the check is skipped without
    // LeakSanitizer.
    if (__lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0)
        host.Fault("the whole session", "LeakSanitizer found a leak (its report is on stderr)");
    // Must be the last line, as it tells the parent that the session came to its end. 57 counted
    // allocations, one of them failed, give "57", a tab and "1".
    WriteLine(output, 'X',
              std::to_string(AllocationsCounted()) + '\t' + (AllocationFailed() ? "1" : "0"));
}

// ending stays empty when the child exits with status 0; otherwise it says how the run ended.
// Lines received before a crash are still returned.
std::vector<std::string> AllocationSweep::RunChild(std::size_t failAt, std::string& ending) {
    int channel[2];
    if (pipe(channel) != 0) {
        ending = "no pipe";
        return {};
    }
    // Output still in stdio buffers would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        ChildBody(channel[1], failAt);
        // Not exit: the test framework's handlers belong to the test process.
        _exit(0);
    }
    // While the parent held this end open, ReadAll would never see the end of file.
    close(channel[1]);
    // Reading comes before waitpid because a pipe holds a limited amount: a child blocked on a
    // full pipe would never exit, and the parent would wait forever.
    const std::string output = child < 0 ? std::string() : ReadAll(channel[0]);
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ending = "could not be started";
        return {};
    }
    if (WIFSIGNALED(status))
        ending = "crashed with signal " + std::to_string(WTERMSIG(status));
    else if (WEXITSTATUS(status) != 0)
        ending = "ended with status " + std::to_string(WEXITSTATUS(status));
    return Lines(output);
}

SweepResult AllocationSweep::Run() {
    SweepResult result;
    expected_.clear();
    for (std::size_t failAt = 0;; ++failAt) {
        // Runs in the parent before the fork, so state that one run left outside its process does
        // not reach the next.
        resetState_();
        std::string ending;
        const std::vector<std::string> lines = RunChild(failAt, ending);
        std::string lastStep = "the start";
        bool finished = false;
        // Stays true when no X line arrives, so a crashed run does not end the sweep.
        bool failureHappened = true;
        for (const std::string& line : lines) {
            const std::string text = line.size() > 2 ? line.substr(2) : std::string();
            switch (line.empty() ? ' ' : line[0]) {
                case 'S':
                    lastStep = text;
                    break;
                case 'A':
                    // Just the run without failure sends A lines, so the list is fixed from the
                    // second run on.
                    expected_.push_back(text);
                    break;
                case 'F':
                    result.faults.push_back({failAt, text});
                    break;
                case 'X':
                    finished = true;
                    // stoul stops at the tab, so it reads 57 from "57", tab, "1"; the last
                    // character is the flag for a failed allocation.
                    if (failAt == 0) result.allocationPoints = std::stoul(text);
                    failureHappened = text.size() > 1 && text.back() == '1';
                    break;
                default:
                    break;
            }
        }
        if (!ending.empty() || !finished)
            result.faults.push_back({failAt, "the host " + (ending.empty() ? "stopped" : ending) +
                                                 " in the step " + lastStep});
        // Without a complete first run there are no answers to compare with.
        if (failAt == 0 && !finished) return result;
        // The run got by with fewer than failAt allocations, so no later number would fail one
        // either.
        if (failAt > 0 && !failureHappened) return result;
        // A run that crashes before it reports goes on being counted as failed; never past this.
        if (failAt > 4 * result.allocationPoints + 1000) {
            result.faults.push_back({failAt, "the runs did not come to one without failure"});
            return result;
        }
    }
}

// Faults are stored in rising order of failAt, so the first with a given text names the earliest
// allocation. The same text from runs 3, 4 and 9 gives one line for allocation 3 "and in 2 more
// runs".
std::vector<std::string> SweepResult::Summary() const {
    std::vector<std::string> lines;
    std::vector<std::pair<const SweepFault*, std::size_t>> distinct;
    for (const SweepFault& fault : faults) {
        const auto same = std::find_if(distinct.begin(), distinct.end(), [&](const auto& seen) {
            return seen.first->text == fault.text;
        });
        if (same == distinct.end())
            distinct.emplace_back(&fault, 1);
        else
            ++same->second;
    }
    for (const auto& [fault, count] : distinct) {
        const std::string where = fault->failAt == 0
                                      ? std::string("without failure")
                                      : "allocation " + std::to_string(fault->failAt);
        lines.push_back(where + ": " + fault->text +
                        (count > 1 ? " (and in " + std::to_string(count - 1) + " more runs)" : ""));
    }
    return lines;
}

void ExpectEveryAllocationFailureSurvived(std::function<void(SweepHost&)> session) {
    AllocationSweep sweep(std::move(session), [] { EmptySettingsStore(); });
    const auto started = std::chrono::steady_clock::now();
    const SweepResult result = sweep.Run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("allocation points: %zu, swept in %.1f s\n", result.allocationPoints, took.count());

    // A count of zero would mean that no failure was ever tried, and the sweep would pass without
    // testing anything.
    EXPECT_GT(result.allocationPoints, 0u);
    for (const std::string& fault : result.Summary()) ADD_FAILURE() << fault;
}

}  // namespace veneerkit::test
