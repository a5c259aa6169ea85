// Profile files read whole through the platform door and answered with the private-profile
// functions' contract. The same expectations hold on both builds, except where marked.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>
#endif

#include "ini/profile_file.h"
#include "platform/platform.h"
#include "profile_snapshot.h"
#include "temp_folder.h"
#include "text.h"

namespace {

namespace platform = veneerkit::platform;
using veneerkit::test::TempFolder;
using veneerkit::test::Utf8ToU16;
using veneerkit::test::WriteFile;
using namespace std::string_literals;

// Writes small profile files into a temporary folder, asks the veneerkit reader about them and
// compares the returned counts and raw buffers with literal expectations. The fixture's helpers
// fill a buffer with 0xFFFF, a value no expected text contains, then take a new snapshot of the
// path and make a single call on it. Reads therefore share only the file on disk and whatever the
// reader itself keeps between calls. Tables of cases cover parsing, trimming and cutting to
// capacity. The tests at the end, left out on Windows, rewrite files between reads to check that
// no stale content is served.
constexpr char16_t kUntouched = 0xFFFF;

// A call's result and its buffer, pre-filled so that untouched slots show, with guard slots after
// the capacity.
struct Read {
    std::uint32_t result;
    std::u16string buffer;

    // Stops at the first slot still holding 0xFFFF, so anything written beyond a gap does not
    // show. The guard slots end the text when the call fills its whole capacity; if they were
    // overwritten too, find would return npos and the whole buffer would come back.
    std::u16string Written() const { return buffer.substr(0, buffer.find(kUntouched)); }
};

// Extra slots allocated but never announced to the reader: capacity 3 gives a buffer of 7. An
// overrun of up to four units lands in memory the test owns and can be compared, and capacity 0
// still has a valid pointer to pass.
constexpr std::uint32_t kGuard = 4;

// Goes back to the reader on every call, which is what lets a test rewrite a file and see the
// effect in its next read. A path that is no regular file gives a null content, and the snapshot
// then answers as if there were no sections.
veneerkit::ProfileSnapshot Snapshot(const std::u16string& path) {
    return veneerkit::ProfileSnapshot(veneerkit::ReadProfileFile(path));
}

// GoogleTest builds a new fixture for each test, so each one has its own folder and file names may
// repeat between tests.
class ProfileTest : public ::testing::Test {
protected:
    // The bytes may contain NULs, since a std::string carries its length. Calling it again with
    // the same name is how the rewrite tests replace a file.
    std::u16string Write(const std::string& name, const std::string& bytes) {
        WriteFile(folder_.path() / name, bytes);
        return (folder_.path() / name).u16string();
    }

    static Read Names(const std::u16string& path, std::uint32_t capacity) {
        Read read{0, std::u16string(capacity + kGuard, kUntouched)};
        read.result = Snapshot(path).SectionNames(read.buffer.data(), capacity);
        return read;
    }
    static Read Section(const std::u16string& path, const std::u16string& section,
                        std::uint32_t capacity) {
        Read read{0, std::u16string(capacity + kGuard, kUntouched)};
        read.result = Snapshot(path).Section(section, read.buffer.data(), capacity);
        return read;
    }
    static Read String(const std::u16string& path, const std::u16string& section,
                       const std::u16string& key, std::uint32_t capacity) {
        Read read{0, std::u16string(capacity + kGuard, kUntouched)};
        read.result = Snapshot(path).String(section, key, read.buffer.data(), capacity);
        return read;
    }
    // Cuts the buffer at the returned count, not at the NUL, so a wrong count fails the comparison
    // as well as wrong text. The capacity of 1000 is well above the values read this way, so none
    // is cut short.
    static std::u16string Value(const std::u16string& path, const std::u16string& section,
                                const std::u16string& key) {
        const Read read = String(path, section, key, 1000);
        return read.buffer.substr(0, read.result);
    }

    TempFolder folder_;
};

struct NamesCase {
    std::string file;
    std::u16string expected;  // the whole list, its final NUL included
};

// A name runs from the bracket that starts the line, after any indent, to the last closing bracket
// on it: "[x] y]z" gives "x] y". Blank names and lines without a closing bracket are left out,
// while repeated names are listed each time. A form feed ends no line, so "[S]\fa=1\f[T]\fc=3" is
// a single header, and a NUL ends the name.
TEST_F(ProfileTest, SectionNamesAreListedAsWritten) {
    const std::vector<NamesCase> cases{
        {"[General]\r\nName=x\r\n[Colours]\r\nA=1\r\n[Fonts]\r\n", u"General\0Colours\0Fonts\0\0"s},
        {"[A]\nk=1\n[B]\n[A]\n[C]\n", u"A\0B\0A\0C\0\0"s},
        {"[Sec]\n[SEC]\n[sec]\n", u"Sec\0SEC\0sec\0\0"s},
        {"[ Padded ]\n[\tTab\t]\n  [Indented]\n[Trail] junk\n[ a  b ]\n",
         u"Padded\0Tab\0Indented\0Trail\0a  b\0\0"s},
        {"[x] y]z\n[[e]]\n[c[d]\n[ ]]\n[q]=v\n", u"x] y\0[e]\0c[d\0]\0q\0\0"s},
        {"[Open\nk=1\n[Good]\n[Half\nx[y]\n;[commented]\n", u"Good\0\0"s},
        {"[]\nk=1\n[X]\n[ ]\n", u"X\0\0"s},
        {"stray=1\n[First]\n", u"First\0\0"s},
        {"[S]\fa=1\f[T]\fc=3", u"S]\fa=1\f[T\0\0"s},
        {"[X\0]\n[\0S]\n[\0\n"s, u"X\0\0"s},
        {"", u"\0"s},
        {"k=v\n", u"\0"s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto path = Write("names" + std::to_string(i) + ".ini", cases[i].file);
        const Read read = Names(path, 200);
        EXPECT_EQ(read.buffer.substr(0, cases[i].expected.size()), cases[i].expected)
            << cases[i].file;
        // The count includes the NUL after each name but not the one closing the list: "X\0\0" is
        // 3 units and returns 2. An empty list is a lone NUL and returns 0.
        EXPECT_EQ(read.result, cases[i].expected.size() > 1 ? cases[i].expected.size() - 1 : 0)
            << cases[i].file;
    }
}

struct SectionCase {
    std::string file;
    std::u16string section;
    std::u16string expected;  // the list and its final NUL; "\0\0" when the section is not found
};

TEST_F(ProfileTest, SectionEntriesAreTrimmedLines) {
    const std::string lines =
        "\xEF\xBB\xBF[S]\r\na=1\r\n b = 2 \r\n\tc\t=\t3\t\r\n;comment=x\r\n  "
        ";indented\r\n#hash=1\r\nnoequals\r\n\r\n   \r\n"
        "\v\r\n=emptykey\r\nd=\r\ne = \"quoted\"  \r\ng=val ; inline\r\n  h  \r\ni==double\r\nj = "
        "a = b\r\n"
        "k3=\xC2\xA0v\xC2\xA0\r\n[T]\r\nk=1\r\n";
    const std::string duplicates =
        "[A]\r\nk=1\r\nx=1\r\n[B]\r\nk=2\r\n[A]\r\nk=3\r\nm=3\r\n[C]\r\n";
    const std::vector<SectionCase> cases{
        {lines, u"S",
         u"a=1\0b=2\0c=3\0#hash=1\0noequals\0=emptykey\0d=\0e=\"quoted\"\0g=val ; "
         u"inline\0h\0i==double\0"
         u"j=a = b\0k3=\u00A0v\u00A0\0\0"s},
        {lines, u"t", u"k=1\0\0"s},
        {lines, u" T", u"\0\0"s},
        {lines, u"T ", u"\0\0"s},
        {duplicates, u"A", u"k=1\0x=1\0\0"s},
        {duplicates, u"C", u"\0"s},
        {duplicates, u"Z", u"\0\0"s},
        {duplicates, u"", u"\0"s},
        {"[ Padded ]\nk=1\n", u"Padded", u"k=1\0\0"s},
        {"[Sec]\nk=1\n[SEC]\nk=2\n", u"sEC", u"k=1\0\0"s},
        {"stray=1\n; comment\njunk line\n[First]\nk=1\n", u"", u"stray=1\0junk line\0\0"s},
        {"[A]\na=1\n[]\nb=2\n", u"", u"\0"s},
        {"[A]\na=1\n[]\nb=2\n", u"A", u"a=1\0\0"s},
        {"", u"", u"\0\0"s},
        {"[S]\r\nk=ab\0cd\r\nk\0=v\r\na\0b\r\n\0\r\nab \0 cd = ef \0 gh \r\n[X\0]\r\nx=1\r\n"s,
         u"S", u"k=ab\0k=v\0a\0ab =ef \0\0"s},
        {"[S]\r\nk=ab\0cd\r\n[X\0]\r\nx=1\r\n"s, u"X", u"x=1\0\0"s},
        {"[S]\ra=1\rb=2\n\r[T]\n\nc=3", u"S", u"a=1\0b=2\0\0"s},
        {"\xEF\xBB\xBF[\xC3\xA9]\nk=x\xFFy\n", u"\u00E9", u"k=x\uFFFDy\0\0"s},
        {"\xEF\xBB\xBF[\xC3\xA9]\nk=1\n", u"\u00C9", u"\0\0"s},
        {"\xFF\xFE[\0S\0]\0\n\0a\0=\0\x3A\x6D\n\0"s, u"S", u"a=\u6D3A\0\0"s},
        {"\xFE\xFF\0[\0S\0]\0\n\0a\0=\x6D\x3A"s, u"S", u"a=\u6D3A\0\0"s},
        {"\xFF\xFE\0\0"s, u"", u"\0"s},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto path = Write("section" + std::to_string(i) + ".ini", cases[i].file);
        const Read read = Section(path, cases[i].section, 1000);
        const std::u16string& expected = cases[i].expected;
        EXPECT_EQ(read.buffer.substr(0, expected.size()), expected) << "case " << i;
        // A section that is not found leaves two NULs yet counts 0, hence the test for more than 2
        // units. For a found one, "k=1\0\0" is 5 units and returns 4.
        EXPECT_EQ(read.result, expected.size() > 2 ? expected.size() - 1 : 0) << "case " << i;
        // Both an empty section and a missing one return 0; only the second slot tells them apart.
        // It stays untouched when the section exists and is empty.
        if (expected == u"\0"s) {
            EXPECT_EQ(read.buffer[1], kUntouched) << "found and empty, case " << i;
        }
    }
}

struct StringCase {
    std::u16string section;
    std::u16string key;
    std::u16string expected;
};

TEST_F(ProfileTest, StringValuesAreTrimmedAndUnquoted) {
    const auto path =
        Write("k.ini",
              "\xEF\xBB\xBF[S]\nplain=value\nsp =   padded value   \ntab=\t\ttabbed\t\ndq=\"double "
              "quoted\"\n"
              "dq2=  \"  spaced inside \"  \nsq='single quoted'\ndqopen=\"open\ndqtwo=\"a\" \"b\"\n"
              "dqonly=\"\"\ndqone=\"\nsqdq='\"x\"'\nmixed=\"x'\ninl=val ; comment\ndup=first\n"
              "Dup=second\nempty=\nKey With Space = v w s\neqv==x\nnoeq\n=nokey\nk\xC3\x89y=acute\n"
              "shadow\nshadow=hidden\n[S]\nlater=x\n");
    const std::vector<StringCase> cases{
        {u"S", u"plain", u"value"},
        {u"S", u"sp", u"padded value"},
        {u"S", u"tab", u"tabbed"},
        {u"S", u"dq", u"double quoted"},
        {u"S", u"dq2", u"  spaced inside "},
        {u"S", u"sq", u"single quoted"},
        {u"S", u"dqopen", u"\"open"},
        {u"S", u"dqtwo", u"a\" \"b"},
        {u"S", u"dqonly", u""},
        {u"S", u"dqone", u"\""},
        {u"S", u"sqdq", u"\"x\""},
        {u"S", u"mixed", u"\"x'"},
        {u"S", u"inl", u"val ; comment"},
        {u"S", u"DUP", u"first"},
        {u"S", u"Key With Space", u"v w s"},
        {u"S", u" key with space\t", u"v w s"},
        {u"S", u"\vplain\v", u"value"},
        {u" S\t", u"plain", u"value"},
        {u"s", u"eqv", u"=x"},
        {u"S", u"noeq", u""},
        {u"S", u"", u"nokey"},
        {u"S", u"K\u00C9Y", u"acute"},
        {u"S", u"k\u00E9y", u""},
        {u"S", u"shadow", u""},
        {u"S", u"later", u""},
        {u"S", u"missing", u""},
        {u"Missing", u"plain", u""},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Value(path, test.section, test.key), test.expected)
            << veneerkit::test::U16ToUtf8(test.key);
    }
    EXPECT_EQ(Value(Write("empty.ini", ""), u"S", u"k"), u"");
    // This file is never written: a missing file gives the same empty value as a missing key.
    EXPECT_EQ(Value((folder_.path() / "missing.ini").u16string(), u"S", u"k"), u"");
}

struct CapacityCase {
    std::uint32_t capacity;
    std::uint32_t result;
    std::u16string written;  // up to the first untouched slot
};

// The whole list is 7+1+7+1+5+1 units plus a final NUL, 23 in all. Capacity 23 holds every unit
// yet still returns 21, the count for a cut list; the true 22 needs 24. Below 2 the count stays at
// 0 instead of wrapping round.
TEST_F(ProfileTest, SectionNamesTooLongForTheBufferGiveCapacityLessTwo) {
    const auto path = Write("names.ini", "[General]\r\nName=x\r\n[Colours]\r\nA=1\r\n[Fonts]\r\n");
    const std::vector<CapacityCase> cases{
        {1, 0, u"\0"s},
        {2, 0, u"\0\0"s},
        {3, 1, u"G\0\0"s},
        {9, 7, u"General\0\0"s},
        {10, 8, u"General\0\0\0"s},
        {23, 21, u"General\0Colours\0Fonts\0\0"s},
        {24, 22, u"General\0Colours\0Fonts\0\0"s},
    };
    for (const auto& test : cases) {
        const Read read = Names(path, test.capacity);
        EXPECT_EQ(read.result, test.result) << test.capacity;
        EXPECT_EQ(read.Written(), test.written) << test.capacity;
    }
}

// The whole list takes 13 units, and as with names it needs one slot more, 14, to return its true
// count of 12. At capacity 8 the cut falls just after an entry's NUL: one more NUL closes the list
// and the last slot stays untouched, though the count is still 6.
TEST_F(ProfileTest, SectionTooLongForTheBufferGivesCapacityLessTwo) {
    const auto path = Write("section.ini", "[S]\r\nab=12\r\ncd=34\r\n");
    const std::vector<CapacityCase> cases{
        {2, 0, u"\0"s},
        {3, 1, u"a\0\0"s},
        {7, 5, u"ab=12\0\0"s},
        {8, 6, u"ab=12\0\0"s},
        {9, 7, u"ab=12\0c\0\0"s},
        {13, 11, u"ab=12\0cd=34\0\0"s},
        {14, 12, u"ab=12\0cd=34\0\0"s},
    };
    for (const auto& test : cases) {
        const Read read = Section(path, u"S", test.capacity);
        EXPECT_EQ(read.result, test.result) << test.capacity;
        EXPECT_EQ(read.Written(), test.written) << test.capacity;
    }
}

// An unquoted value needs its length plus one: ten letters fit in 11. The quoted one needs two
// more than its length, so capacity 11 still returns 9 and the tenth letter appears only at 12.
// Its last two rows also end in a second NUL.
TEST_F(ProfileTest, StringTooLongForTheBufferIsCut) {
    const auto path = Write("string.ini", "[S]\nq=\"abcdefghij\"\np=abcdefghij\n");
    const std::vector<std::pair<std::u16string, CapacityCase>> cases{
        {u"p", {1, 0, u"\0"s}},
        {u"p", {4, 3, u"abc\0"s}},
        {u"p", {11, 10, u"abcdefghij\0"s}},
        {u"q", {2, 1, u"a\0"s}},
        {u"q", {10, 9, u"abcdefghi\0"s}},
        {u"q", {11, 9, u"abcdefghi\0\0"s}},  // one unit lost, as on Windows
        {u"q", {12, 10, u"abcdefghij\0\0"s}},
    };
    for (const auto& [key, test] : cases) {
        const Read read = String(path, u"S", key, test.capacity);
        EXPECT_EQ(read.result, test.result) << test.capacity;
        EXPECT_EQ(read.Written(), test.written) << test.capacity;
    }
    // With capacity 0 not even a terminating NUL may be written, so the first slot, here a guard
    // slot, must keep its fill.
    EXPECT_EQ(String(path, u"S", u"p", 0).result, 0u);
    EXPECT_EQ(String(path, u"S", u"p", 0).buffer[0], kUntouched);
}

// The value is longer than 65,535 units, so a length held in 16 bits anywhere on the way would
// show as a wrong count.
TEST_F(ProfileTest, LongLinesAreReadWhole) {
    const std::string value(70000, 'v');
    const auto path = Write("long.ini", "[" + std::string(2000, 'N') + "]\n" +
                                            std::string(2000, 'K') + "=" + value + "\n");
    const Read read = String(path, std::u16string(2000, u'N'), std::u16string(2000, u'K'), 100000);
    EXPECT_EQ(read.result, 70000u);
    EXPECT_EQ(read.buffer.substr(0, 70000), std::u16string(70000, u'v'));
}

// Besides returning the content, checks that the version reported with the read equals one looked
// up separately afterwards, which holds only while nobody changes the file in between. A refusal
// becomes nullopt, which keeps it distinct from an empty file's empty string.
std::optional<std::string> Bytes(const std::u16string& path) {
    const auto content = platform::ReadRegularFile(path, platform::kNoSizeLimit);
    if (content.refusal) return std::nullopt;
    EXPECT_EQ(platform::FindFileVersion(path),
              std::optional<platform::FileVersion>(content.version));
    return content.bytes;
}

TEST_F(ProfileTest, WholeFilesAreReadAndOthersAreNot) {
    const auto file = Write("a.txt", "[S]\0x"s);
    const std::u16string folder = folder_.path().u16string();
    EXPECT_EQ(Bytes(file), std::optional<std::string>("[S]\0x"s));
    // A path ends at its first NUL, as it would for a C string, so the text after it has no
    // effect.
    EXPECT_EQ(Bytes(file + u"\0ignored"s), std::optional<std::string>("[S]\0x"s));
    EXPECT_EQ(Bytes(Write("empty.txt", "")), std::optional<std::string>(""));
    EXPECT_EQ(Bytes(folder), std::nullopt);
    EXPECT_EQ(Bytes(folder + u"\\nothing"), std::nullopt);
    EXPECT_EQ(Bytes(folder + u"\\nodir\\x"), std::nullopt);
    EXPECT_EQ(Bytes(u""), std::nullopt);
    EXPECT_EQ(veneerkit::ReadProfileFile(folder), nullptr);
    EXPECT_EQ(platform::FindFileVersion(folder), std::nullopt);
    EXPECT_EQ(platform::FindFileVersion(folder + u"\\nothing"), std::nullopt);
    EXPECT_EQ(Names(folder, 10).result, 0u);
}

// Where the reader departs from the Windows functions on purpose.
TEST_F(ProfileTest, TinyBuffersAreNotOverrun) {
    const auto path = Write("tiny.ini", "[S]\r\nab=12\r\n");
    // A missing section would normally leave two NULs, more than either capacity holds, so both a
    // found and a missing name are tried. The comparison starts at the first slot outside the
    // capacity.
    for (const std::uint32_t capacity : {0u, 1u}) {
        for (const auto& section : {u"S"s, u"missing"s}) {
            const Read read = Section(path, section, capacity);
            EXPECT_EQ(read.buffer.substr(capacity), std::u16string(kGuard, kUntouched)) << capacity;
        }
    }
}

TEST_F(ProfileTest, RunsOfEmptyKeysAreKept) {
    const auto path = Write("empty-keys.ini", "[S]\r\nk=v\r\n=x\r\n=y\r\n");
    EXPECT_EQ(Section(path, u"S", 100).Written(), u"k=v\0=x\0=y\0\0"s);
}

// Without a byte order mark a file is in the ANSI code page: UTF-8 on POSIX, Windows-1252 under
// the Wine that the tests run in.
TEST_F(ProfileTest, FileWithoutBomIsInTheAnsiCodePage) {
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and the "a" of "an" is one.
    const auto path = Write("ansi.ini",
                            "[S\xC3\xA9]\r\nk=Oc\xC3\xA9"
                            "an\r\n");
#if defined(_WIN32)
    EXPECT_EQ(Names(path, 100).Written(), u"S\u00C3\u00A9\0\0"s);
    EXPECT_EQ(Section(path, u"S\u00C3\u00A9", 100).Written(), u"k=Oc\u00C3\u00A9an\0\0"s);
    EXPECT_EQ(Value(Write("euro.ini", "[S]\nk=\x80\x9F\n"), u"S", u"k"), u"\u20AC\u0178");
#else
    EXPECT_EQ(Names(path, 100).Written(), u"S\u00E9\0\0"s);
    EXPECT_EQ(Section(path, u"S\u00E9", 100).Written(), u"k=Oc\u00E9an\0\0"s);
    // The value ends in the first two bytes of a three-byte sequence. They become one U+FFFD
    // together, and the line break after them still ends the line.
    EXPECT_EQ(Value(Write("bad.ini", "[S]\nk=a\xE6\xB5\nm=\xC0\x80\n"), u"S", u"k"), u"a\uFFFD");
#endif
}

#if !defined(_WIN32)

// Sets access and modified time alike. The system moves the status change time to the present as
// it does so, and that one cannot be set back. A failed ASSERT leaves only this helper, not the
// test that called it.
void SetModified(const std::u16string& path, const timespec& modified) {
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, veneerkit::test::U16ToUtf8(path).c_str(), times, 0), 0);
}

TEST_F(ProfileTest, RewritesAreSeenEvenWithTheModifiedTimeRestored) {
    const auto path = Write("skin.ini", "[S]\nk=one\n");
    SetModified(path, timespec{1'000'000'000, 0});
    EXPECT_EQ(Value(path, u"S", u"k"), u"one");

    Write("skin.ini", "[S]\nk=three\n");
    SetModified(path, timespec{1'000'000'000, 0});
    EXPECT_EQ(Value(path, u"S", u"k"), u"three");

    // "fives" is as long as "three" and gets the same modified time, so neither size nor that time
    // tells the two contents apart.
    Write("skin.ini", "[S]\nk=fives\n");
    SetModified(path, timespec{1'000'000'000, 0});
    EXPECT_EQ(Value(path, u"S", u"k"), u"fives");

    Write("skin.ini", "[S]\nk=sixes\n");  // same size, within the same timestamp tick
    EXPECT_EQ(Value(path, u"S", u"k"), u"sixes");
    Write("skin.ini", "[S]\nk=seven\n");
    EXPECT_EQ(Value(path, u"S", u"k"), u"seven");

    // Removal must show too: content kept from an earlier read may not outlive the file, and a
    // file created again under the same name is read afresh.
    std::filesystem::remove(folder_.path() / "skin.ini");
    EXPECT_EQ(Value(path, u"S", u"k"), u"");
    Write("skin.ini", "[S]\nk=back\n");
    EXPECT_EQ(Value(path, u"S", u"k"), u"back");
}

// Found by fuzzing: a file settled in the cache and rewritten right after a read was served stale
// for a moment, so reads in a row disagreed.
TEST_F(ProfileTest, RewriteRightAfterAReadOfASettledFileIsSeen) {
    const auto path = Write("settled.ini", "[S]\nk=old\n");
    // Lets the file grow old enough for the reader to keep its content after the next read. The
    // first rewrite, "new", then has the same size as "old" and follows that read at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Value(path, u"S", u"k"), u"old");
    for (const char* value : {"new", "newer", "n"}) {
        Write("settled.ini", std::string("[S]\nk=") + value + "\n");
        EXPECT_EQ(Value(path, u"S", u"k"), Utf8ToU16(value));
    }
}

// Bytes this process has read so far (Linux); nothing where the kernel does not count them.
std::optional<std::uint64_t> BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string field;
    std::uint64_t value = 0;
    while (io >> field >> value) {
        if (field == "rchar:") return value;
    }
    return std::nullopt;
}

// Nothing ever opens the other end, so an ordinary blocking open for reading would hang the test
// here instead of failing it.
TEST_F(ProfileTest, AFifoIsNoFileAndDoesNotBlock) {
    const std::string fifo = (folder_.path() / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(platform::ReadRegularFile(Utf8ToU16(fifo), platform::kNoSizeLimit).refusal,
              platform::ReadRefusal::notRegularFile);
    EXPECT_EQ(veneerkit::ReadProfileFile(Utf8ToU16(fifo)), nullptr);
}

TEST_F(ProfileTest, UnchangedFileIsParsedOnceAndAChangedOneAgain) {
    const auto path = Write("big.ini", "[S]\nk=" + std::string(1 << 20, 'x') + "\n");
    // Must come before the dereferences below, which rely on the count being available.
    if (!BytesRead()) GTEST_SKIP() << "this kernel counts no bytes read";
    // A fresh write is read again every time, until a later write is sure to show in its stamps.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::uint64_t before = *BytesRead();
    EXPECT_EQ(Names(path, 10).result, 2u);
    const std::uint64_t afterFirst = *BytesRead();
    EXPECT_EQ(Names(path, 10).result, 2u);
    // The list is far longer than 10 units, so the count is capacity less two.
    EXPECT_EQ(Section(path, u"S", 10).result, 8u);
    const std::uint64_t afterMore = *BytesRead();
    EXPECT_GE(afterFirst - before, 1u << 20);
    // Two more reads of a file over 1 MiB must cost almost nothing. The limit is not zero because
    // reading the counter itself adds to it.
    EXPECT_LT(afterMore - afterFirst, 4096u);

    Write("big.ini", "[T]\nk=v\n");
    EXPECT_EQ(Names(path, 10).Written(), u"T\0\0"s);
}

#endif

}  // namespace
