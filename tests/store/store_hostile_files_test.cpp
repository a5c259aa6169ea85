// Whatever is planted at the names the store uses in its folder, a write never writes, moves or
// makes anything outside the folder, never blocks, and loses nothing stored. Links, pipes and
// devices are made by the shell: a Windows program under Wine cannot make Unix links itself, but
// it can start a Unix program.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "orvexa_api.h"
#include "skins_tree.h"
#include "text.h"
#include "unix_shell.h"

namespace {

using namespace veneerkit::test;

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fixture folder of the test's own on a drive that the shell sees, with the store folder and a
// folder outside it that holds one file.
class HostileFilesTest : public ::testing::Test, protected OrvexaApi {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(MakeFixture()); }

    void MakeFixture() {
        // The folder that CTest names, before any case names its own.
        static const char* const given = std::getenv("ORVEXA_HOME");
        static const std::string home = given != nullptr ? given : "";
        ASSERT_FALSE(home.empty());
        fixture_ = std::filesystem::path(home) / "hostile";
        // The shell removes links as links, whatever they point to.
        ASSERT_TRUE(Shell(home,
                          "rm -rf hostile && mkdir -p hostile/store hostile/outside && "
                          "printf 'outside bytes' > hostile/outside/file"));
        SetStoreHome(store());
    }

    std::filesystem::path store() const { return fixture_ / "store"; }
    std::filesystem::path outside() const { return fixture_ / "outside"; }

    // Creates the key and sets the value: the first error, or 0.
    int32_t Write(const std::string& value) {
        orvexa_key key = nullptr;
        int32_t error = OrvexaCreateKey(kCurrentUser, VK("Settings"), 0, nullptr, 0, kAllAccess,
                                        nullptr, &key, nullptr);
        if (error != 0) return error;
        error = OrvexaSetValue(key, VK("Theme"), 0, kBinaryType,
                               reinterpret_cast<const uint8_t*>(value.data()),
                               static_cast<uint32_t>(value.size()));
        OrvexaCloseKey(key);
        return error;
    }

    // The value, or "error N".
    std::string Read() {
        orvexa_key key = nullptr;
        int32_t error = OrvexaOpenKey(kCurrentUser, VK("Settings"), 0, kAllAccess, &key);
        std::string bytes(64, '\0');
        uint32_t size = static_cast<uint32_t>(bytes.size());
        if (error == 0) {
            error = OrvexaQueryValue(key, VK("Theme"), nullptr, nullptr,
                                     reinterpret_cast<uint8_t*>(bytes.data()), &size);
            OrvexaCloseKey(key);
        }
        if (error != 0) return "error " + std::to_string(error);
        bytes.resize(size);
        return bytes;
    }

    void ExpectOutsideUntouched() {
        std::string listing;
        for (const auto& entry : std::filesystem::directory_iterator(outside()))
            listing += entry.path().filename().string() + " ";
        EXPECT_EQ(listing, "file ");
        EXPECT_EQ(ReadFileBytes(outside() / "file"), "outside bytes");
    }

    std::filesystem::path fixture_;
};

#if defined(_WIN32)
// Wine moves what a Unix link points to rather than the link, and cannot move a device or a pipe,
// so the store leaves such an entry at its name and refuses the write.
constexpr bool kSetsSpecialEntriesAside = false;
#else
constexpr bool kSetsSpecialEntriesAside = true;
#endif

struct HostileCase {
    const char* what;
    const char* plant;  // shell command run in the store folder once it holds "Ocean"
    std::string readBefore;
    int32_t writeError;
    const char* after;  // shell command that succeeds once the write is done
    // Where the entry planted at the store's name cannot be set aside: what then holds.
    const char* leftInPlace = nullptr;
};

TEST_F(HostileFilesTest, NothingOutsideTheStoreFolderIsTouched) {
    const std::string stored = "Ocean";
    const std::string notFound = "error " + std::to_string(kFileNotFound);
    const char* nothingKeptAside = "! ls -d store.corrupt-* store.tmp-* 2> /dev/null";
    const HostileCase cases[] = {
        {"link at store.tmp to a file outside", "ln -s ../outside/file store.tmp", stored, 0,
         "test -L store.tmp && ! ls -d store.corrupt-* store.tmp-* 2> /dev/null"},
        {"link at store.tmp to nothing", "ln -s ../outside/new store.tmp", stored, 0,
         "test -L store.tmp && ! ls -d store.corrupt-* store.tmp-* 2> /dev/null"},
        {"pipe at store.tmp", "mkfifo store.tmp", stored, 0,
         "test -p store.tmp && ! ls -d store.corrupt-* store.tmp-* 2> /dev/null"},
        {"link at store.lock to nothing", "rm store.lock && ln -s ../outside/new store.lock",
         stored, kAccessDenied, nothingKeptAside},
        {"link at store.lock to a file outside",
         "rm store.lock && ln -s ../outside/file store.lock", stored, kAccessDenied,
         nothingKeptAside},
        {"pipe at store.lock", "rm store.lock && mkfifo store.lock", stored, kAccessDenied,
         nothingKeptAside},
        {"link at store.orvexa to /dev/zero", "rm store.orvexa && ln -s /dev/zero store.orvexa",
         notFound, 0, "test $(readlink store.corrupt-*) = /dev/zero",
         "test $(readlink store.orvexa) = /dev/zero"},
        {"pipe at store.orvexa", "rm store.orvexa && mkfifo store.orvexa", notFound, 0,
         "test -p store.corrupt-*", "test -p store.orvexa"},
        {"folder at store.orvexa", "rm store.orvexa && mkdir store.orvexa", notFound, 0,
         "test -d store.corrupt-*"},
        {"link at store.orvexa to a file outside",
         "rm store.orvexa && ln -s ../outside/file store.orvexa", notFound, 0,
         "test $(readlink store.corrupt-*) = ../outside/file",
         "test $(readlink store.orvexa) = ../outside/file"},
        {"links at the names a damaged store is kept under",
         "printf junk > store.orvexa && t=$(date +%s) && "
         "for s in $t $((t + 1)) $((t + 2)); do ln -s ../outside/new store.corrupt-$s; done",
         notFound, 0, "cat store.corrupt-* 2> /dev/null | grep -qx junk"},
    };
    for (const HostileCase& item : cases) {
        SCOPED_TRACE(item.what);
        ASSERT_NO_FATAL_FAILURE(MakeFixture());
        ASSERT_EQ(Write(stored), 0);
        ASSERT_TRUE(Shell(store(), item.plant));
        const bool refused = item.leftInPlace != nullptr && !kSetsSpecialEntriesAside;
        const int32_t writeError = refused ? kAccessDenied : item.writeError;
        EXPECT_EQ(Read(), item.readBefore);
        EXPECT_EQ(Write("Forest"), writeError);
        EXPECT_EQ(Read(), writeError == 0 ? "Forest" : item.readBefore);
        ExpectOutsideUntouched();
        EXPECT_TRUE(Shell(store(), refused ? item.leftInPlace : item.after));
        // A regular file at the store's name after a write, never a link.
        if (writeError == 0) {
            EXPECT_TRUE(Shell(store(), "test -f store.orvexa && ! test -L store.orvexa"));
        }
    }
}

TEST_F(HostileFilesTest, StoreFolderThatIsAFileIsLeftAsItIs) {
    ASSERT_TRUE(Shell(fixture_, "rm -r store && printf 'a file' > store"));
    EXPECT_EQ(Read(), "error " + std::to_string(kFileNotFound));
    EXPECT_EQ(Write("Forest"), kPathNotFound);
    EXPECT_EQ(ReadFileBytes(store()), "a file");
    ExpectOutsideUntouched();
}

#if !defined(_WIN32)
// Permissions do not bind root, and Wine does not keep them, so as root the calls are made by a
// child that has become another user.
class ForeignStoreFolderTest : public HostileFilesTest {
protected:
    static constexpr uid_t kNobody = 65534;

    // The read's and the write's answer, made in a child process as `user` (or as the caller).
    std::string ReadAndWriteAs(bool asNobody) {
        int results[2];
        if (pipe(results) != 0) return "no pipe";
        const pid_t child = fork();
        if (child == 0) {
            ::close(results[0]);
            if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(1);
            const std::string answer = Read() + ", write " + std::to_string(Write("Forest"));
            _exit(::write(results[1], answer.data(), answer.size()) < 0 ? 1 : 0);
        }
        ::close(results[1]);
        std::string answer;
        char buffer[256];
        for (ssize_t count; (count = ::read(results[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(count));
        ::close(results[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return answer;
    }
};

TEST_F(ForeignStoreFolderTest, UnreadableFolderRefusesBothAndKeepsTheStore) {
    ASSERT_EQ(Write("Ocean"), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(store().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chmod(store().c_str(), 0), 0);
    EXPECT_EQ(ReadAndWriteAs(root), "error 5, write 5");
    ASSERT_EQ(chmod(store().c_str(), 0700), 0);
    if (root) {
        ASSERT_EQ(chown(store().c_str(), 0, 0), 0);
    }
    EXPECT_EQ(Read(), "Ocean");
}

TEST_F(ForeignStoreFolderTest, AnotherUsersFolderRefusesBothAndKeepsTheStore) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    ASSERT_EQ(Write("Ocean"), 0);
    ASSERT_EQ(chmod(fixture_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(store().c_str(), 0755), 0);
    EXPECT_EQ(ReadAndWriteAs(true), "error 5, write 5");
    EXPECT_EQ(Read(), "Ocean");
    ExpectOutsideUntouched();
}
#endif

}  // namespace
