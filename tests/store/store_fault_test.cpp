// The selected theme survives writers that die mid-write, writers and readers at once, and a
// store that refuses writes. POSIX processes: the children are started and killed here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orvexa_api.h"
#include "skins_tree.h"
#include "store_fault_names.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// No destructor releases either member: whoever calls Start closes output and passes pid to Wait.
// Both stay -1 when the pipe cannot be made.
struct Child {
    pid_t pid = -1;
    int output = -1;  // read end of the child's stdout
};

// Forks, points the child's stdout at a pipe and runs the child program in it; the parent keeps
// the read end. A failed fork shows as a pid of -1.
Child Start(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // execv takes non-const pointers ended by a null one; they point into arguments, which
        // outlives the call.
        std::vector<char*> argv{const_cast<char*>(STORE_FAULT_CHILD_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test program, which would otherwise run or print a second time.
        _exit(127);
    }
    // While the parent held this write end, a read would never report end of file, even after the
    // child had died.
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Collects output until read returns 0, which happens once the last write end is closed, normally
// at the child's exit. An interrupted read is repeated; another error ends the loop with what has
// arrived so far.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = read(fd, buffer, sizeof buffer)) != 0;) {
        if (count < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Reaps the child and returns the raw status, to be taken apart with WIFSIGNALED, WIFEXITED and
// WEXITSTATUS.
int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// SetUp asserts that the variable is set, since a path cannot be built from a null pointer.
std::filesystem::path StoreFolder() {
    return std::getenv("ORVEXA_HOME");
}

std::string StoreListing() {
    std::string listing;
    for (const auto& entry : std::filesystem::directory_iterator(StoreFolder()))
        listing += " " + entry.path().filename().string();
    return listing;
}

// rfind with position 0 can match only at the start, so this is a prefix test: "store.corrupt-1"
// counts, "old.store.corrupt" does not.
std::vector<std::string> DamagedStoreCopies() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(StoreFolder()))
        if (entry.path().filename().string().rfind("store.corrupt", 0) == 0)
            names.push_back(entry.path().string());
    return names;
}

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("ORVEXA_HOME"), nullptr);
        ASSERT_EQ(api.SetThemeName(VK("Initial")), 1) << "store folder holds:" << StoreListing();
    }

    SkinsTree skins;  // empties the store
    VeneerkitApi api;
};

// The seed is fixed, so the delays, 0 to 20 ms, do not vary from one execution of a given build to
// the next.
TEST_F(StoreFaultTest, WriterKilledAtRandomLeavesAWholeName) {
    constexpr int kRuns = 200;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 20000);
    int killedWhileRunning = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Child child = Start({"theme-writer"});
        // This check also protects the kill below: with a pid of -1 it would signal every process
        // the user may signal.
        ASSERT_GT(child.pid, 0);
        char started = 0;
        // Blocks until the child reports its first write, so the kill lands among later writes and
        // not during startup. A child that dies earlier closes the pipe and read returns 0.
        ASSERT_EQ(read(child.output, &started, 1), 1) << "the writer did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child.pid, SIGKILL);
        // The store is looked at only after the child has been reaped, so nothing is still
        // writing.
        const int status = Wait(child.pid);
        close(child.output);
        if (WIFSIGNALED(status))
            ++killedWhileRunning;
        else
            ADD_FAILURE() << "the writer stopped by itself, status " << status;

        // The moment of the kill decides which name was stored last, so any name from the list is
        // accepted; a mixture or a cut one is not.
        const std::u16string name = Text(api.GetThemeName());
        ASSERT_TRUE(IsStoreFaultThemeName(name)) << "read " << name.size() << " units";
        ASSERT_EQ(DamagedStoreCopies(), std::vector<std::string>{})
            << "the store was found damaged";
    }
    EXPECT_EQ(killedWhileRunning, kRuns);
    // The store still takes writes after all that.
    EXPECT_EQ(api.SetThemeName(VK("b")), 1);
    EXPECT_EQ(Text(api.GetThemeName()), u"b");
    // and clears away the temporary files that the killed writers left.
    EXPECT_EQ(StoreListing().find("store.tmp"), std::string::npos) << StoreListing();
}

TEST_F(StoreFaultTest, ConcurrentWritersAndReadersLoseNothing) {
    constexpr int kChildren = 8;
    constexpr int kMilliseconds = 2000;
    std::vector<Child> children;
    // All children are started before any output is read, so their two-second spans overlap. Those
    // with even indexes also compete for the theme name.
    for (int index = 0; index < kChildren; ++index)
        children.push_back(Start({"mixed", std::to_string(index), std::to_string(kMilliseconds)}));
    std::vector<long> lastCounts;
    for (int index = 0; index < kChildren; ++index) {
        // Returns when the child exits, as the child prints its count only at the end.
        const std::string output = ReadAll(children[index].output);
        close(children[index].output);
        const int status = Wait(children[index].pid);
        ASSERT_TRUE(WIFEXITED(status)) << "child " << index;
        ASSERT_EQ(WEXITSTATUS(status), 0)
            << "child " << index << (WEXITSTATUS(status) == 2 ? ": torn read" : "");
        lastCounts.push_back(std::atol(output.c_str()));
        EXPECT_GT(lastCounts.back(), 0) << "child " << index << " wrote nothing";
    }

    const OrvexaApi store;
    orvexa_key key = nullptr;
    ASSERT_EQ(store.OrvexaOpenKey(kStoreFaultRoot, Arg(u"\\StoreFault"), 0, 0xF003F, &key), 0);
    long total = 0;
    for (int index = 0; index < kChildren; ++index) {
        // Starts as 64 zero units, so the text stays terminated. The size passed is in bytes, 128
        // here; a count of "57" comes back as 6 bytes with its terminator.
        std::u16string data(64, u'\0');
        uint32_t size = static_cast<uint32_t>(data.size() * sizeof(char16_t));
        const std::u16string valueName = Utf8ToU16("child" + std::to_string(index));
        ASSERT_EQ(store.OrvexaQueryValue(key, Arg(valueName), nullptr, nullptr,
                                         reinterpret_cast<uint8_t*>(data.data()), &size),
                  0);
        // Each child alone writes its value, so the stored number must equal its last count. An
        // update lost to another child's write would leave a lower one.
        EXPECT_EQ(U16ToUtf8(data.c_str()), std::to_string(lastCounts[index])) << "child " << index;
        total += lastCounts[index];
    }
    store.OrvexaCloseKey(key);
    RecordProperty("writes", std::to_string(total));
    EXPECT_TRUE(IsStoreFaultThemeName(Text(api.GetThemeName())));
    EXPECT_EQ(DamagedStoreCopies(), std::vector<std::string>{});
}

// A store that cannot take the new file: the write fails and the old name stays.
TEST_F(StoreFaultTest, RefusedWriteKeepsTheOldName) {
    // A folder where the lock file belongs makes every write fail, whoever runs the test.
    const auto blocker = StoreFolder() / "store.lock";
    // The lock file left by earlier writes has to go first, since create_directories cannot make a
    // folder where a regular file stands. The inner folder keeps the blocker from being removed as
    // an empty one.
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker / "inside");
    EXPECT_EQ(api.SetThemeName(VK("b")), 0);
    EXPECT_EQ(Text(api.GetThemeName()), u"Initial");
    std::filesystem::remove_all(blocker);

    if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only store folder does not bind";
    // 0500 lets the owner list and read but not create, rename or delete entries, so reading the
    // old name still works.
    ASSERT_EQ(chmod(StoreFolder().c_str(), 0500), 0);
    EXPECT_EQ(api.SetThemeName(VK("b")), 0);
    EXPECT_EQ(Text(api.GetThemeName()), u"Initial");
    // Gives write permission back, which later tests need to store anything in the same folder.
    chmod(StoreFolder().c_str(), 0700);
}

}  // namespace
}  // namespace veneerkit::test
