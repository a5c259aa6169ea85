// The long-path form the Windows backend hands to the file functions: normalised as the
// functions normalise an ordinary path, then prefixed, since the prefixed form is taken literally.
#include "platform/win32/long_path.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "text.h"

namespace veneerkit::test {
namespace {

std::wstring CurrentFolder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

TEST(LongPathTest, PrefixedAfterNormalising) {
    struct Case {
        const char16_t* path;
        std::wstring expected;
    };
    const Case cases[] = {
        {u"C:\\a\\b", L"\\\\?\\C:\\a\\b"},
        {u"C:/a/./b/../c", L"\\\\?\\C:\\a\\c"},
        {u"C:\\a\\b\\", L"\\\\?\\C:\\a\\b\\"},  // a folder's trailing separator stays
        {u"C:\\a\\*", L"\\\\?\\C:\\a\\*"},      // and so does a search pattern
        {u"\\\\server\\share\\x\\..\\y", L"\\\\?\\UNC\\server\\share\\y"},
        {u"//server/share/y", L"\\\\?\\UNC\\server\\share\\y"},
        // Already long or a device: taken as given.
        {u"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:\\a\\..\\b"},
        {u"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
        {u"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.path));
        EXPECT_EQ(platform::LongPathForm(c.path), c.expected);
    }
}

TEST(LongPathTest, RelativePathsStartAtTheCurrentFolder) {
    std::wstring folder = CurrentFolder();
    if (folder.back() != L'\\') folder += L'\\';
    EXPECT_EQ(platform::LongPathForm(u"rel\\x"), L"\\\\?\\" + folder + L"rel\\x");
}

TEST(LongPathTest, PathsLongerThanTheFullPathBuffer) {
    std::u16string path = u"C:";
    std::wstring expected = L"\\\\?\\C:";
    for (int level = 0; level < 40; ++level) {
        path += u"\\folder-of-some-length";
        expected += L"\\folder-of-some-length";
    }
    ASSERT_GT(path.size(), static_cast<std::size_t>(MAX_PATH));
    EXPECT_EQ(platform::LongPathForm(path), expected);
}

TEST(LongPathTest, OrdinaryFormOfWhatWindowsHandsBack) {
    struct Case {
        const char16_t* path;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"\\\\?\\C:\\a\\b", u"C:\\a\\b"},
        {u"\\\\?\\UNC\\server\\share\\a", u"\\\\server\\share\\a"},
        {u"C:\\a", u"C:\\a"},
        {u"\\\\server\\share", u"\\\\server\\share"},
        // A volume name has no ordinary form.
        {u"\\\\?\\Volume{0}\\a", u"\\\\?\\Volume{0}\\a"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.path));
        EXPECT_EQ(platform::OrdinaryPathForm(c.path), c.expected);
    }
}

}  // namespace
}  // namespace veneerkit::test
