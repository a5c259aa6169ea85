/*
 * Drives a registry-like store through its C entry points and checks return codes, output
 * parameters and the bytes that reach the store file. The fixture points the library at a folder
 * under a temporary directory, and its helpers wrap create, open, set and the two-step query. Some
 * tests go behind the library's back: they cut, flip, replace or hand-build the store file and
 * then look at what the next call makes of it. Handles opened before such a change are kept on
 * purpose in places, because a read is expected to reflect the file and not a snapshot taken at
 * opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "orvexa_api.h"
#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"

namespace {

using namespace veneerkit::test;

// The numbers equal the Windows system error codes of these meanings, on every platform, so the
// tests compare plain integers and need no Windows header for them.
constexpr int32_t kInvalidHandle = 6;
constexpr int32_t kNotSupported = 50;
constexpr int32_t kInvalidParameter = 87;
constexpr int32_t kMoreData = 234;
constexpr int32_t kNoAccess = 998;
constexpr int32_t kKeyDeleted = 1018;

// Access masks narrower than kAllAccess: a handle opened with the first is refused a set, one
// opened with the second is refused a query.
constexpr uint32_t kKeyRead = 0x20019;
constexpr uint32_t kKeyWrite = 0x20006;
constexpr uint32_t kStringType = 1;

// Serves as a second root, to show that a key made under the current user does not appear here.
const orvexa_key kLocalMachine = Root(0x80000002);

// A text as the store keeps a REG_SZ: UTF-16LE units and a terminating NUL unit.
std::string StringBytes(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        // Shifting and masking put the low byte first whatever the byte order of the host: 'O'
        // becomes 4F 00. "Ocean" gives 5 * 2 + 2 = 12 bytes, the length that the hand-written
        // store file states for it.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes + std::string(2, '\0');
}

// Binary mode keeps Windows from translating line ends, which would spoil byte comparisons. A file
// that cannot be opened yields an empty string and no error.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#if !defined(_WIN32)
// Root ignores the permission bits of a folder, so a test that relies on chmod to block a write
// has to ask this first.
bool RunningAsRoot() {
    return geteuid() == 0;
}
#endif

// Starts at -1, which is neither success nor one of the codes expected here, so a result that was
// never filled in cannot pass for one. The type and bytes count only when the error is 0.
struct ValueRead {
    int32_t error = -1;
    uint32_t type = 0;
    std::string bytes;
};

// The store loaded as a host loads it, with a store folder of the test's own.
class OrvexaTest : public ::testing::Test, protected OrvexaApi {
protected:
    // Runs after temp_ has been constructed, which home() depends on, and before any test body
    // makes its first call into the store.
    OrvexaTest() { SetStoreHome(home()); }

    std::filesystem::path home() const { return temp_.path() / "home"; }
    std::filesystem::path storeFile() const { return home() / "store.orvexa"; }

    // Opens the key if it exists already and makes it otherwise. The check is EXPECT because
    // ASSERT cannot be used in a function that returns a value; on failure the caller usually goes
    // on with a null handle, which later calls refuse as invalid. The caller closes the handle.
    orvexa_key Create(const orvexa_char* path, orvexa_key base = kCurrentUser,
                      uint32_t access = kAllAccess) {
        orvexa_key key = nullptr;
        EXPECT_EQ(OrvexaCreateKey(base, path, 0, nullptr, 0, access, nullptr, &key, nullptr), 0);
        return key;
    }

    // Hands back the code unchecked, since many tests expect the open to fail. After a 0 the
    // caller owns the handle and must close it.
    int32_t Open(const orvexa_char* path, orvexa_key& key, orvexa_key base = kCurrentUser,
                 uint32_t access = kAllAccess) {
        return OrvexaOpenKey(base, path, 0, access, &key);
    }

    // The string is only a container of bytes: its size is passed explicitly, so embedded zeros
    // survive, and an empty string becomes a value of length 0.
    int32_t Set(orvexa_key key, const orvexa_char* name, uint32_t type, const std::string& bytes) {
        return OrvexaSetValue(key, name, 0, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()));
    }

    // Asks for the size first, then reads into a buffer of exactly that size, as hosts do.
    ValueRead Read(orvexa_key key, const orvexa_char* name) {
        ValueRead read;
        uint32_t size = 0;
        // A null buffer with a size pointer is a question for type and size and returns 0, not
        // kMoreData. An error here, such as a missing value or missing read access, ends the read
        // with the bytes still empty.
        read.error = OrvexaQueryValue(key, name, nullptr, &read.type, nullptr, &size);
        if (read.error != 0) return read;
        std::string buffer(size, '\0');
        read.error = OrvexaQueryValue(key, name, nullptr, &read.type,
                                      reinterpret_cast<uint8_t*>(buffer.data()), &size);
        // The second call must report the number of bytes it copied, which for an exact buffer is
        // the size the first call gave.
        EXPECT_EQ(size, buffer.size());
        read.bytes = buffer;
        return read;
    }

    // The string value at key path and value name of the current user, read through a fresh key.
    ValueRead ReadAt(const orvexa_char* path, const orvexa_char* name) {
        orvexa_key key = nullptr;
        ValueRead read;
        // An open that fails puts its own code in the result, so a missing key and a missing value
        // both show as kFileNotFound.
        read.error = Open(path, key);
        if (read.error != 0) return read;
        read = Read(key, name);
        EXPECT_EQ(OrvexaCloseKey(key), 0);
        return read;
    }

    TempFolder temp_;
};

TEST_F(OrvexaTest, ValuesKeepTheirTypeAndBytesAcrossLoads) {
    struct Case {
        const orvexa_char* name;
        uint32_t type;
        std::string bytes;
    };
    // The lengths 5 and 4 are spelled out because a string built from a bare literal would stop at
    // its first zero byte. The cases include a value with no bytes and a type number that has no
    // meaning to the store, which must come back unchanged.
    const std::vector<Case> cases = {
        {VK("Theme"), kStringType, StringBytes(u"Ocean")},
        {VK("Blob"), kBinaryType, std::string("\0\xFF\x01\0\x80", 5)},
        {VK("Count"), 4, std::string("\x2A\0\0\0", 4)},
        {VK("Nothing"), 0, std::string()},
        {VK("Unknown type"), 0xDEADBEEF, "raw"},
        {VK(""), kStringType, StringBytes(u"default value")},
    };
    orvexa_key key = Create(VK("Settings"));
    for (const auto& item : cases) EXPECT_EQ(Set(key, item.name, item.type, item.bytes), 0);
    EXPECT_EQ(OrvexaCloseKey(key), 0);

    // The sets have written the file by the time they return; nothing has to be flushed. The loop
    // below then reads through newly opened keys, as the writing handle is closed.
    EXPECT_TRUE(std::filesystem::exists(storeFile()));
    for (const auto& item : cases) {
        const ValueRead read = ReadAt(VK("Settings"), item.name);
        ASSERT_EQ(read.error, 0) << U16ToUtf8(Text(item.name));
        EXPECT_EQ(read.type, item.type);
        EXPECT_EQ(read.bytes, item.bytes);
    }
    // A null value name is the default value, as the empty one is.
    EXPECT_EQ(ReadAt(VK("Settings"), nullptr).bytes, StringBytes(u"default value"));
}

// Three spellings of one name must reach one value. The first write is 38 bytes and the second a
// single byte, so a tail left over from the longer value would show in the size.
TEST_F(OrvexaTest, SettingAgainReplacesTypeAndBytes) {
    orvexa_key key = Create(VK("Settings"));
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"A much longer name")), 0);
    ASSERT_EQ(Set(key, VK("THEME"), kBinaryType, "x"), 0);
    const ValueRead read = Read(key, VK("theme"));
    EXPECT_EQ(read.type, kBinaryType);
    EXPECT_EQ(read.bytes, "x");
    EXPECT_EQ(OrvexaCloseKey(key), 0);
}

TEST_F(OrvexaTest, MissingKeysAndValuesAreNotFound) {
    // Starts out as something other than null, so the check below shows that a failed open clears
    // the caller's handle.
    orvexa_key key = Root(0x12345678);
    EXPECT_EQ(Open(VK("\\Settings"), key), kFileNotFound);
    EXPECT_EQ(key, nullptr);
    // Reading makes nothing: no key, no store file.
    EXPECT_EQ(Open(VK("\\Settings"), key), kFileNotFound);
    EXPECT_FALSE(std::filesystem::exists(storeFile()));

    key = Create(VK("Settings"));
    // Marker values: a query that finds nothing must leave type, size and buffer as the caller had
    // them.
    uint32_t type = 77;
    uint32_t size = 99;
    uint8_t buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(OrvexaQueryValue(key, VK("Theme"), nullptr, &type, buffer, &size), kFileNotFound);
    // A new key has no default value until one is set, so asking for it fails like any other
    // missing name.
    EXPECT_EQ(OrvexaQueryValue(key, VK(""), nullptr, &type, buffer, &size), kFileNotFound);
    EXPECT_EQ(type, 77u);
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(buffer[0], 1);
    orvexa_key child = nullptr;
    EXPECT_EQ(Open(VK("Child"), child, key), kFileNotFound);
    EXPECT_EQ(OrvexaCloseKey(key), 0);
}

TEST_F(OrvexaTest, BufferTooSmallGivesTheSizeAndCopiesNothing) {
    const std::string value = "0123456789";
    orvexa_key key = Create(VK("Settings"));
    ASSERT_EQ(Set(key, VK("Digits"), kBinaryType, value), 0);
    struct Case {
        uint32_t capacity;
        int32_t error;
    };
    // The value has 10 bytes, so 9 and 10 sit on either side of the limit. Capacity 9 gives
    // kMoreData, size 10 and sixteen untouched '#'; capacity 11 gives 0, the ten digits and six
    // '#' behind them.
    for (const Case item :
         {Case{0, kMoreData}, Case{1, kMoreData}, Case{9, kMoreData}, Case{10, 0}, Case{11, 0}}) {
        std::string buffer(16, '#');
        // Goes in as the capacity and comes out as the size of the value, on success and on
        // kMoreData alike.
        uint32_t size = item.capacity;
        uint32_t type = 0;
        EXPECT_EQ(OrvexaQueryValue(key, VK("Digits"), nullptr, &type,
                                   reinterpret_cast<uint8_t*>(buffer.data()), &size),
                  item.error)
            << "capacity " << item.capacity;
        EXPECT_EQ(size, value.size());
        EXPECT_EQ(type, kBinaryType);
        const std::string expected =
            item.error == 0 ? value + std::string(6, '#') : std::string(16, '#');
        EXPECT_EQ(buffer, expected) << "capacity " << item.capacity;
    }
    // Without a buffer the size comes back; with neither, only whether the value exists.
    uint32_t size = 0;
    EXPECT_EQ(OrvexaQueryValue(key, VK("Digits"), nullptr, nullptr, nullptr, &size), 0);
    EXPECT_EQ(size, value.size());
    EXPECT_EQ(OrvexaQueryValue(key, VK("Digits"), nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(OrvexaCloseKey(key), 0);
}

TEST_F(OrvexaTest, PathsMatchRegardlessOfAsciiCaseAndSeparators) {
    orvexa_key key = Create(VK("Software\\Veneer\\Settings"));
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Ocean")), 0);
    // A name with a letter outside ASCII, looked up further down in its lower-case form.
    ASSERT_EQ(Set(key, VK("\u00C4rger"), kBinaryType, "upper"), 0);
    EXPECT_EQ(OrvexaCloseKey(key), 0);

    // Besides case, the paths vary in leading, doubled and trailing separators. Empty parts
    // between separators are skipped, so all four name the key created above.
    for (const orvexa_char* path :
         {VK("software\\VENEER\\settings"), VK("\\Software\\Veneer\\Settings"),
          VK("Software\\\\Veneer\\Settings\\"), VK("\\\\SOFTWARE\\veneer\\\\Settings\\\\")}) {
        EXPECT_EQ(ReadAt(path, VK("tHeMe")).bytes, StringBytes(u"Ocean")) << U16ToUtf8(Text(path));
    }
    // Only ASCII letters fold: U+00E4 is another name than U+00C4.
    EXPECT_EQ(ReadAt(VK("Software\\Veneer\\Settings"), VK("\u00E4rger")).error, kFileNotFound);
    orvexa_key other = nullptr;
    // The extra letter outside ASCII counts as part of the last key name; dropping it would
    // wrongly find "Settings".
    EXPECT_EQ(Open(VK("Software\\Veneer\\Settings\u00E9"), other), kFileNotFound);
}

TEST_F(OrvexaTest, CreateMakesMissingKeysAndOpenDoesNot) {
    orvexa_key key = nullptr;
    uint32_t disposition = 0;
    ASSERT_EQ(OrvexaCreateKey(kCurrentUser, VK("A\\B\\C"), 0, nullptr, 0, kAllAccess, nullptr, &key,
                              &disposition),
              0);
    // Disposition 1 tells that the key was made by this call, 2 that it was there already. The
    // second call spells the path in lower case, so create must match names the way open does.
    EXPECT_EQ(disposition, 1u);
    EXPECT_EQ(OrvexaCloseKey(key), 0);
    ASSERT_EQ(OrvexaCreateKey(kCurrentUser, VK("a\\b\\c"), 0, nullptr, 0, kAllAccess, nullptr, &key,
                              &disposition),
              0);
    EXPECT_EQ(disposition, 2u);
    EXPECT_EQ(OrvexaCloseKey(key), 0);

    // The keys on the way exist too, and paths work relative to an open key.
    orvexa_key a = nullptr;
    ASSERT_EQ(Open(VK("A"), a), 0);
    orvexa_key c = nullptr;
    ASSERT_EQ(Open(VK("B\\C"), c, a), 0);
    ASSERT_EQ(Set(c, VK("Where"), kBinaryType, "deep"), 0);
    EXPECT_EQ(ReadAt(VK("A\\B\\C"), VK("Where")).bytes, "deep");
    orvexa_key d = nullptr;
    // B exists and only D is missing, yet the disposition is 1: it speaks of the last key in the
    // path.
    ASSERT_EQ(OrvexaCreateKey(a, VK("B\\D"), 0, nullptr, 0, kAllAccess, nullptr, &d, &disposition),
              0);
    EXPECT_EQ(disposition, 1u);
    orvexa_key dAgain = nullptr;
    EXPECT_EQ(Open(VK("A\\B\\D"), dAgain), 0);

    // An empty path opens the key itself, through a handle of its own.
    orvexa_key sameAsC = nullptr;
    ASSERT_EQ(Open(VK(""), sameAsC, c), 0);
    // Two handles for one key must differ, or closing one would end the other.
    EXPECT_NE(sameAsC, c);
    EXPECT_EQ(Read(sameAsC, VK("Where")).bytes, "deep");

    // Each root has a tree of its own.
    orvexa_key machine = nullptr;
    EXPECT_EQ(Open(VK("A"), machine, kLocalMachine), kFileNotFound);
    for (orvexa_key open : {a, c, d, dAgain, sameAsC}) EXPECT_EQ(OrvexaCloseKey(open), 0);
}

// Validity belongs to the handle, not to the key it names: a closed handle stays refused even
// while another handle keeps the same key in use.
TEST_F(OrvexaTest, HandlesAreDistinctAndDieWhenClosed) {
    orvexa_key first = Create(VK("Settings"));
    orvexa_key second = nullptr;
    ASSERT_EQ(Open(VK("Settings"), second), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(OrvexaCloseKey(first), 0);
    EXPECT_EQ(OrvexaCloseKey(first), kInvalidHandle);
    // The other handle of the same key lives on.
    EXPECT_EQ(Set(second, VK("Theme"), kBinaryType, "x"), 0);
    EXPECT_EQ(OrvexaCloseKey(second), 0);

    uint32_t size = 0;
    orvexa_key result = nullptr;
    // Four ways to be invalid: a handle already closed, null, a number never handed out, and one
    // that lies near the predefined roots without being accepted as one. Each of the five entry
    // points must refuse all of them.
    for (orvexa_key bad :
         {first, static_cast<orvexa_key>(nullptr), Root(0x1234), Root(0x80000004)}) {
        EXPECT_EQ(OrvexaCloseKey(bad), kInvalidHandle);
        EXPECT_EQ(OrvexaQueryValue(bad, VK("Theme"), nullptr, nullptr, nullptr, &size),
                  kInvalidHandle);
        EXPECT_EQ(Set(bad, VK("Theme"), kBinaryType, "x"), kInvalidHandle);
        EXPECT_EQ(Open(VK("Settings"), result, bad), kInvalidHandle);
        EXPECT_EQ(OrvexaCreateKey(bad, VK("Settings"), 0, nullptr, 0, kAllAccess, nullptr, &result,
                                  nullptr),
                  kInvalidHandle);
    }
    // A predefined root needs no opening; closing it is harmless, and its zero-extended form works.
    EXPECT_EQ(OrvexaCloseKey(kCurrentUser), 0);
    // On a 64-bit host this leaves the upper half of the handle zero, a different pointer value
    // from the sign-extended form, and both must name the same root.
    EXPECT_EQ(Open(VK("Settings"), result, reinterpret_cast<orvexa_key>(uintptr_t{0x80000001})), 0);
    EXPECT_EQ(OrvexaCloseKey(result), 0);
}

// Each refused call has one thing wrong with it, so the code it returns can be traced to that
// argument.
TEST_F(OrvexaTest, BadParametersAreRefused) {
    orvexa_key key = Create(VK("Settings"));
    uint32_t reserved = 0;
    uint32_t size = 4;
    uint8_t buffer[4] = {};
    orvexa_key result = nullptr;
    EXPECT_EQ(OrvexaOpenKey(kCurrentUser, VK("Settings"), 0, kAllAccess, nullptr),
              kInvalidParameter);
    // The third argument is reserved and must be 0. In the query below, the reserved argument is a
    // pointer and must be null.
    EXPECT_EQ(OrvexaOpenKey(kCurrentUser, VK("Settings"), 1, kAllAccess, &result),
              kInvalidParameter);
    EXPECT_EQ(OrvexaCreateKey(kCurrentUser, nullptr, 0, nullptr, 0, kAllAccess, nullptr, &result,
                              nullptr),
              kInvalidParameter);
    EXPECT_EQ(OrvexaCreateKey(kCurrentUser, VK("X"), 0, nullptr, 0, kAllAccess, nullptr, nullptr,
                              nullptr),
              kInvalidParameter);
    // Option 1 is understood but not offered, hence kNotSupported and not kInvalidParameter.
    EXPECT_EQ(OrvexaCreateKey(kCurrentUser, VK("Volatile"), 0, nullptr, 1, kAllAccess, nullptr,
                              &result, nullptr),
              kNotSupported);
    // "Theme" has not been set under this key, so the expected code also shows that arguments are
    // checked before the value is looked up.
    EXPECT_EQ(OrvexaQueryValue(key, VK("Theme"), &reserved, nullptr, buffer, &size),
              kInvalidParameter);
    // A buffer without a size pointer leaves the store no way to know how much fits.
    EXPECT_EQ(OrvexaQueryValue(key, VK("Theme"), nullptr, nullptr, buffer, nullptr),
              kInvalidParameter);
    // Null data is an error only when the size claims there are bytes to read; with size 0, as in
    // the next call, it stores an empty value.
    EXPECT_EQ(OrvexaSetValue(key, VK("Theme"), 0, kBinaryType, nullptr, 1), kNoAccess);
    EXPECT_EQ(OrvexaSetValue(key, VK("Empty"), 0, kBinaryType, nullptr, 0), 0);

    // Key names up to 255 units, value names up to 16383.
    const std::u16string longestKey(255, u'k');
    const std::u16string tooLongKey(256, u'k');
    EXPECT_EQ(
        OrvexaCreateKey(key, Arg(longestKey), 0, nullptr, 0, kAllAccess, nullptr, &result, nullptr),
        0);
    EXPECT_EQ(OrvexaCloseKey(result), 0);
    EXPECT_EQ(
        OrvexaCreateKey(key, Arg(tooLongKey), 0, nullptr, 0, kAllAccess, nullptr, &result, nullptr),
        kInvalidParameter);
    EXPECT_EQ(Set(key, Arg(std::u16string(16383, u'v')), kBinaryType, "x"), 0);
    EXPECT_EQ(Set(key, Arg(std::u16string(16384, u'v')), kBinaryType, "x"), kInvalidParameter);
    EXPECT_EQ(OrvexaCloseKey(key), 0);
}

// Rights are fixed when a handle is opened and belong to that handle alone, so three handles on
// one key can behave differently.
TEST_F(OrvexaTest, HandlesAllowOnlyTheAccessAskedFor) {
    orvexa_key writer = Create(VK("Settings"));
    ASSERT_EQ(Set(writer, VK("Theme"), kBinaryType, "x"), 0);
    orvexa_key reader = nullptr;
    ASSERT_EQ(Open(VK("Settings"), reader, kCurrentUser, kKeyRead), 0);
    EXPECT_EQ(Read(reader, VK("Theme")).bytes, "x");
    EXPECT_EQ(Set(reader, VK("Theme"), kBinaryType, "y"), kAccessDenied);
    // The key exists, so this opens it, and the new handle gets only the rights asked for here.
    orvexa_key writeOnly = Create(VK("Settings"), kCurrentUser, kKeyWrite);
    EXPECT_EQ(Set(writeOnly, VK("Theme"), kBinaryType, "z"), 0);
    // The refusal comes from the size query already: even learning a value's size takes read
    // access.
    EXPECT_EQ(Read(writeOnly, VK("Theme")).error, kAccessDenied);
    // The reader was opened before "z" was written and still sees it.
    EXPECT_EQ(Read(reader, VK("Theme")).bytes, "z");
    for (orvexa_key open : {writer, reader, writeOnly}) EXPECT_EQ(OrvexaCloseKey(open), 0);
}

TEST_F(OrvexaTest, DamagedStoreReadsAsEmptyAndIsKeptAside) {
    orvexa_key key = Create(VK("Settings"));
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Ocean")), 0);
    ASSERT_EQ(Set(key, VK("Blob"), kBinaryType, std::string(40, '\x5A')), 0);
    const std::string whole = ReadFileBytes(storeFile());
    ASSERT_GT(whole.size(), 100u);

    // Every proper prefix is tried, from the empty file to one that lacks just its last byte.
    // ASSERT stops at the first length that fails instead of reporting hundreds.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        WriteFile(storeFile(), whole.substr(0, length));
        ASSERT_EQ(ReadAt(VK("Settings"), VK("Theme")).error, kFileNotFound) << "cut at " << length;
    }
    // A CRC-32 catches any single flipped bit in the body. In the header, flipping 0x10 turns a
    // decimal digit into a space or punctuation, such as '3' into '#', and 'a' into 'q', so it
    // never yields another valid digit.
    for (std::size_t offset = 0; offset < whole.size(); ++offset) {
        std::string flipped = whole;
        flipped[offset] = static_cast<char>(flipped[offset] ^ 0x10);
        WriteFile(storeFile(), flipped);
        ASSERT_EQ(ReadAt(VK("Settings"), VK("Theme")).error, kFileNotFound) << "flip at " << offset;
    }
    // A handle opened before names a key that the store no longer holds.
    EXPECT_EQ(Read(key, VK("Theme")).error, kKeyDeleted);
    EXPECT_EQ(OrvexaCloseKey(key), 0);

    // The next two writes keep each damaged file beside the store under a name of its own.
    const std::string firstDamage = whole.substr(0, whole.size() / 2);
    const std::string secondDamage = "not a store";
    for (const std::string& damage : {firstDamage, secondDamage}) {
        WriteFile(storeFile(), damage);
        // Create is the first write to meet the damaged file: it starts over from an empty store,
        // and the set that follows works on a sound one.
        key = Create(VK("Settings"));
        ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Desert")), 0);
        EXPECT_EQ(OrvexaCloseKey(key), 0);
    }
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).bytes, StringBytes(u"Desert"));
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(home())) {
        if (entry.path().filename().string().rfind("store.corrupt-", 0) == 0)
            kept.push_back(ReadFileBytes(entry.path()));
    }
    // Folders are listed in no fixed order, so the contents are sorted: "not a store" comes before
    // the half file, which begins with "orvexa-store". Exactly two copies are expected, although
    // many damaged files were read above, because reading puts nothing aside.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{secondDamage, firstDamage}));
}

// A store that has not changed for a while is answered without reading its file again; a write
// from elsewhere, in place or as a new file renamed over it, must show all the same, even when
// the new file has the old one's size and time of last write.
TEST_F(OrvexaTest, ChangesFromElsewhereShowInASettledStore) {
    orvexa_key key = Create(VK("Settings"));
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Ocean")), 0);
    const std::string ocean = ReadFileBytes(storeFile());
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Swamp")), 0);
    const std::string swamp = ReadFileBytes(storeFile());
    EXPECT_EQ(OrvexaCloseKey(key), 0);
    // Both names have five letters, so the files are equally long and size alone cannot give the
    // change away.
    ASSERT_EQ(ocean.size(), swamp.size());

    // The new file takes over the old one's time of last write before it replaces it, so neither
    // size nor time tells the two apart.
    const auto renamedOver = [&](const std::string& bytes) {
        const auto fresh = home() / "written elsewhere";
        WriteFile(fresh, bytes);
        std::filesystem::last_write_time(fresh, std::filesystem::last_write_time(storeFile()));
        std::filesystem::remove(storeFile());
        std::filesystem::rename(fresh, storeFile());
    };
    struct Change {
        const char* how;
        std::function<void()> write;
        int32_t error;
        std::string bytes;
    };
    // The removal comes last because it leaves no store file behind, which is where the steps
    // after the loop begin.
    const Change changes[] = {
        {"rewritten in place", [&] { WriteFile(storeFile(), swamp); }, 0, StringBytes(u"Swamp")},
        {"renamed over", [&] { renamedOver(swamp); }, 0, StringBytes(u"Swamp")},
        {"removed", [&] { std::filesystem::remove(storeFile()); }, kFileNotFound, ""},
    };
    for (const Change& change : changes) {
        // Puts the same starting content back, since the change of the previous round has altered
        // or replaced the file.
        WriteFile(storeFile(), ocean);
        // Gives the store time to count as unchanged. Of the two reads that follow, the first may
        // still load the file and the second can be answered from memory, the state in which a
        // change could be missed.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        for (int read = 0; read < 2; ++read)
            ASSERT_EQ(ReadAt(VK("Settings"), VK("Theme")).bytes, StringBytes(u"Ocean"))
                << change.how;
        change.write();
        // No pause after the change: the very next read has to show it.
        const ValueRead read = ReadAt(VK("Settings"), VK("Theme"));
        EXPECT_EQ(read.error, change.error) << change.how;
        EXPECT_EQ(read.bytes, change.bytes) << change.how;
    }
    // And a store made where none was.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // Read twice, so that the absence of a file is itself a settled answer before one appears.
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).error, kFileNotFound);
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).error, kFileNotFound);
    WriteFile(home() / "written elsewhere", swamp);
    std::filesystem::rename(home() / "written elsewhere", storeFile());
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).bytes, StringBytes(u"Swamp"));
}

// Eight processes write 25 values each into one store file. Were a writer to load, change and save
// without excluding the others, it would overwrite their additions, and some of the 200 values
// would be missing below.
TEST_F(OrvexaTest, WritersInSeveralProcessesLoseNoUpdate) {
    constexpr int kWriters = 8;
    constexpr int kValuesEach = 25;
#if defined(_WIN32)
    const auto writer = ProgramFolder() / "orvexa_writer.exe";
#else
    const auto writer = ProgramFolder() / "orvexa_writer";
#endif
    // A handle opened before the writers start sees their values: every read goes to the file.
    orvexa_key key = Create(VK("Concurrency"));
    // Each thread writes only its own element and the vector is not resized, so no lock is needed.
    // An element still at -1 would mean that its command never reported back.
    std::vector<int> results(kWriters, -1);
    std::vector<std::thread> threads;
    for (int index = 0; index < kWriters; ++index) {
        threads.emplace_back([&, index] {
            // The quotes keep a program path with spaces in one piece.
            const std::string command = "\"" + writer.string() + "\" " + std::to_string(index) +
                                        " " + std::to_string(kValuesEach);
            // Blocks until the process ends; one thread for each command is what lets the writers
            // overlap.
            results[index] = std::system(command.c_str());
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(results, std::vector<int>(kWriters, 0));

    for (int index = 0; index < kWriters; ++index) {
        for (int n = 0; n < kValuesEach; ++n) {
            // Names and contents must agree with what the writer program stores: writer 3 leaves
            // "3:7" under "writer3.7".
            const std::u16string name =
                Utf8ToU16("writer" + std::to_string(index) + "." + std::to_string(n));
            const ValueRead read = Read(key, Arg(name));
            EXPECT_EQ(read.error, 0) << U16ToUtf8(name);
            EXPECT_EQ(read.bytes, std::to_string(index) + ":" + std::to_string(n));
        }
    }
    EXPECT_EQ(OrvexaCloseKey(key), 0);
}

// Store files written by hand as the documented format describes: a header line with the body's
// length and CRC-32, then little-endian counts, names and bytes.
class HandWrittenStore {
public:
    // Appends the lowest byte first, so 0x80000001 becomes 01 00 00 80. Like the other appending
    // methods it returns the object, which lets a store be written as one chain in file order.
    HandWrittenStore& U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) body_ += static_cast<char>(value >> shift);
        return *this;
    }
    // The count in front is in units, not bytes, and no terminator follows: "Theme" is the number
    // 5 and then 10 bytes.
    HandWrittenStore& Name(std::u16string_view name) {
        U32(static_cast<uint32_t>(name.size()));
        for (const char16_t unit : name) {
            body_ += static_cast<char>(unit & 0xFF);
            body_ += static_cast<char>(unit >> 8);
        }
        return *this;
    }
    // Adds no length of its own. The caller writes it first, which is how a test can state a
    // length that the bytes do not bear out.
    HandWrittenStore& Bytes(std::string_view bytes) {
        body_ += bytes;
        return *this;
    }
    // Builds the header from the body as it stands and changes nothing, so it may be called
    // repeatedly. Content that makes no sense still gets a correct length and checksum.
    std::string File() const {
        uint32_t crc = 0xFFFFFFFFu;
        for (const char byte : body_) {
            // Without the cast a byte such as 0x80 could be sign-extended to 0xFFFFFF80 and
            // disturb the upper bits of the checksum.
            crc ^= static_cast<uint8_t>(byte);
            // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        char checksum[9];
        // Eight hex digits with leading zeros, plus the terminating NUL. The final inversion makes
        // the checksum of an empty body 00000000.
        std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(~crc));
        return "orvexa-store 1 " + std::to_string(body_.size()) + " " + checksum + "\n" + body_;
    }

private:
    std::string body_;
};

// A store whose current-user root has no values and `count` subkeys, the first yet to be written.
HandWrittenStore CurrentUserWithSubkeys(uint32_t count) {
    HandWrittenStore store;
    // In order: one root, its number, an empty name, no values, and the subkey count. A key is
    // laid out as name, value count, values, subkey count, subkeys, and the caller has to append
    // as many subkeys as were announced to get a sound store.
    store.U32(1).U32(0x80000001).Name(u"").U32(0).U32(count);
    return store;
}

TEST_F(OrvexaTest, HandWrittenStoreFileIsRead) {
    HandWrittenStore store = CurrentUserWithSubkeys(1);
    // One value under "Settings": its name, its type and the length 12 for the five letters and
    // terminator of "Ocean". The 0 after the bytes closes the key with no subkeys.
    store.Name(u"Settings").U32(1).Name(u"Theme").U32(kStringType).U32(12);
    store.Bytes(StringBytes(u"Ocean")).U32(0);
    WriteFile(storeFile(), store.File());
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).bytes, StringBytes(u"Ocean"));
}

TEST_F(OrvexaTest, StoreFileWithSoundChecksumButBadContentReadsAsEmpty) {
    HandWrittenStore deep = CurrentUserWithSubkeys(1);
    // Each level takes 4 + 2 + 4 + 4 = 14 bytes, about 1.4 million in total, far below the size
    // limit, so depth is what must stop the reader. One that recursed without a bound could run
    // out of stack here.
    for (int level = 0; level < 100000; ++level) deep.Name(u"k").U32(0).U32(1);
    // Apart from the last case, File() supplies a matching length and checksum, so the content
    // itself has to be found bad. The huge counts reach up to 4294967295: they must be held
    // against the bytes that remain before memory is set aside for them.
    const std::pair<const char*, std::string> cases[] = {
        {"huge root count", HandWrittenStore().U32(0xFFFFFFFF).File()},
        {"root that is not predefined",
         HandWrittenStore().U32(1).U32(0x12345678).Name(u"").U32(0).U32(0).File()},
        {"huge name", HandWrittenStore().U32(1).U32(0x80000001).U32(0x7FFFFFFF).File()},
        {"huge value",
         CurrentUserWithSubkeys(1).Name(u"Settings").U32(1).Name(u"Theme").U32(1).U32(~0u).File()},
        {"huge subkey count", CurrentUserWithSubkeys(1).Name(u"Settings").U32(0).U32(~0u).File()},
        {"keys nested beyond 512 levels", deep.File()},
        {"names equal but for case", CurrentUserWithSubkeys(2)
                                         .Name(u"Settings")
                                         .U32(0)
                                         .U32(0)
                                         .Name(u"SETTINGS")
                                         .U32(0)
                                         .U32(0)
                                         .File()},
        {"bytes after the last key",
         CurrentUserWithSubkeys(1).Name(u"Settings").U32(0).U32(0).Bytes("x").File()},
        {"newer version", "orvexa-store 2 0 00000000\n"},
    };
    for (const auto& [what, file] : cases) {
        WriteFile(storeFile(), file);
        EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).error, kFileNotFound) << what;
    }
}

// 16 MiB, the most a store file holds: more is neither read nor written.
constexpr std::size_t kMaxStoreBytes = std::size_t{16} << 20;
constexpr int32_t kFileTooLarge = 223;

TEST_F(OrvexaTest, StoreBeyondItsSizeLimitIsNeitherWrittenNorRead) {
    orvexa_key key = Create(VK("Settings"));
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Ocean")), 0);
    const std::string before = ReadFileBytes(storeFile());
    EXPECT_EQ(Set(key, VK("Huge"), kBinaryType, std::string(kMaxStoreBytes + 1, 'h')),
              kFileTooLarge);
    // Each value fits, both do not.
    ASSERT_EQ(Set(key, VK("Half"), kBinaryType, std::string(kMaxStoreBytes / 2 + 1, 'a')), 0);
    const std::string withHalf = ReadFileBytes(storeFile());
    EXPECT_EQ(Set(key, VK("Other half"), kBinaryType, std::string(kMaxStoreBytes / 2, 'b')),
              kFileTooLarge);
    // A refused write leaves the file byte for byte as it was, and the values in it stay readable.
    EXPECT_EQ(ReadFileBytes(storeFile()), withHalf);
    EXPECT_EQ(Read(key, VK("Theme")).bytes, StringBytes(u"Ocean"));
    EXPECT_EQ(OrvexaCloseKey(key), 0);

    // A sound store beyond the limit, as another writer could leave it, reads as empty
    // and is kept aside whole by the next write.
    HandWrittenStore large = CurrentUserWithSubkeys(1);
    large.Name(u"Settings").U32(1).Name(u"Theme").U32(kBinaryType);
    // The value alone is as large as the limit, so the names, counts and header around it push the
    // file beyond it although every part is well formed.
    large.U32(static_cast<uint32_t>(kMaxStoreBytes)).Bytes(std::string(kMaxStoreBytes, 'x'));
    large.U32(0);
    WriteFile(storeFile(), large.File());
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).error, kFileNotFound);
    key = Create(VK("Settings"));
    ASSERT_EQ(Set(key, VK("Theme"), kStringType, StringBytes(u"Desert")), 0);
    EXPECT_EQ(OrvexaCloseKey(key), 0);
    // Stays 0 if no copy is found, which then fails the comparison with the full size of the large
    // file.
    std::size_t keptSize = 0;
    for (const auto& entry : std::filesystem::directory_iterator(home()))
        if (entry.path().filename().string().rfind("store.corrupt-", 0) == 0)
            keptSize = ReadFileBytes(entry.path()).size();
    EXPECT_EQ(keptSize, large.File().size());
    EXPECT_EQ(ReadAt(VK("Settings"), VK("Theme")).bytes, StringBytes(u"Desert"));
}

// A key holding "Ocean", for the cases where the next write cannot replace the store file.
class UnwritableStoreTest : public OrvexaTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test blocks the store
    // before its old value is in place.
    void SetUp() override {
        key_ = Create(VK("Settings"));
        ASSERT_EQ(Set(key_, VK("Theme"), kStringType, StringBytes(u"Ocean")), 0);
    }

    // Expects the caller to have blocked writing already, and to call it once, as it closes the
    // key. The read must succeed under the same block that stops the write. Its checks are not
    // fatal, so the caller still gets to undo the block afterwards.
    void ExpectWriteRefusedKeepingOldValue() {
        EXPECT_EQ(Set(key_, VK("Theme"), kStringType, StringBytes(u"Forest")), kAccessDenied);
        EXPECT_EQ(Read(key_, VK("Theme")).bytes, StringBytes(u"Ocean"));
        EXPECT_EQ(OrvexaCloseKey(key_), 0);
    }

    orvexa_key key_ = nullptr;
};

TEST_F(UnwritableStoreTest, ReadOnlyStoreKeepsTheOldValue) {
#if defined(_WIN32)
    // Windows does not let a read-only file be replaced.
    ASSERT_TRUE(SetFileAttributesW(storeFile().c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectWriteRefusedKeepingOldValue();
    // Made writable again so that the temporary folder can be deleted.
    SetFileAttributesW(storeFile().c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    if (RunningAsRoot()) GTEST_SKIP() << "root writes into read-only folders; see LockFileBlocked";
    // Takes write permission from the folder, not the file: no new file can be made in it or
    // renamed over the store. It is given back below so that the folder can be cleared.
    ASSERT_EQ(chmod(home().c_str(), 0500), 0);
    ExpectWriteRefusedKeepingOldValue();
    chmod(home().c_str(), 0700);
#endif
}

// Binds for root as well: a folder where the lock file must go cannot be locked.
TEST_F(UnwritableStoreTest, LockFileBlockedKeepsTheOldValue) {
    // Any lock file left by the writes in SetUp has to go first, as a folder cannot be created
    // under a name in use.
    std::filesystem::remove(home() / "store.lock");
    std::filesystem::create_directory(home() / "store.lock");
    ExpectWriteRefusedKeepingOldValue();
}

TEST_F(OrvexaTest, StoreFolderThatCannotBeMadeFailsTheWrite) {
    WriteFile(temp_.path() / "blocker", "a file, not a folder");
    // Replaces the folder set by the fixture. The path leads through a regular file, so no folder
    // can be made there. home() and storeFile() still name the old place.
    SetStoreHome(temp_.path() / "blocker" / "home");
    orvexa_key key = nullptr;
    EXPECT_EQ(OrvexaCreateKey(kCurrentUser, VK("Settings"), 0, nullptr, 0, kAllAccess, nullptr,
                              &key, nullptr),
              kPathNotFound);
    EXPECT_EQ(key, nullptr);
    // Writes straight to the predefined root, which needs no opening, and meets the same error as
    // the create.
    EXPECT_EQ(Set(kCurrentUser, VK("Theme"), kBinaryType, "x"), kPathNotFound);
    // For reading, a folder that does not exist is just an empty store: not found, and not the
    // path error of a write.
    EXPECT_EQ(Open(VK("Settings"), key), kFileNotFound);
    EXPECT_EQ(Read(kCurrentUser, VK("Theme")).error, kFileNotFound);
    EXPECT_EQ(ReadFileBytes(temp_.path() / "blocker"), "a file, not a folder");
}

#if defined(_WIN32)
TEST_F(OrvexaTest, ExportsSitAtTheirOrdinals) {
    // Finds only a library that is already loaded and takes no reference to it, so it relies on
    // the fixture having loaded the store.
    const HMODULE module = GetModuleHandleA(ORVEXA_LIBRARY_PATH);
    ASSERT_NE(module, nullptr);
    const std::pair<int, const char*> exports[] = {{1, "OrvexaCloseKey"},
                                                   {10, "OrvexaQueryValue"},
                                                   {12, "OrvexaSetValue"},
                                                   {19, "OrvexaOpenKey"},
                                                   {20, "OrvexaCreateKey"}};
    for (const auto& [ordinal, name] : exports) {
        // MAKEINTRESOURCEA passes the number in place of a name, which makes the lookup go by
        // ordinal. Both lookups must arrive at the same address, as a host may import by either.
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal))),
                  reinterpret_cast<void*>(GetProcAddress(module, name)))
            << name;
    }
}
#endif

}  // namespace
