// The modules of one theme share the table of its common file while the file stays at the
// version it was read at: one read and one build for all of them, and never a stale one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"

namespace veneerkit {
namespace {

std::u16string_view Value(const SkinContext& context) {
    const SkinTable::Section* section = context.commonSkin.FindSection(u"colors");
    if (section == nullptr) return u"(no section)";
    const SkinTable::Key* key = context.commonSkin.FindKey(*section, u"text");
    return key == nullptr ? u"(no key)" : key->value();
}

bool SameBuild(const SkinTable& a, const SkinTable& b) {
    return a.sections().data() == b.sections().data();
}

class SharedTableTest : public ::testing::Test {
protected:
    // One skin file, with Text of [Colors] set to colour; settled, a tick after the write, when
    // the times that say it is unchanged are exact.
    void Write(const char* colour, bool settled) {
        test::WriteFile(file_, std::string("[Colors]\r\nText=") + colour + "\r\n");
        if (settled) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    std::u16string path() const { return file_.u16string(); }

private:
    test::TempFolder folder_;
    std::filesystem::path file_ = folder_.path() / "skin.ini";
};

TEST_F(SharedTableTest, ModulesShareACommonFileUntilItChanges) {
    Write("#112233", true);
    SkinContext first;
    SkinContext second;
    ASSERT_TRUE(LoadCommonSkin(first, path()));
    ASSERT_TRUE(LoadCommonSkin(second, path()));
    EXPECT_TRUE(SameBuild(first.commonSkin, second.commonSkin));
    EXPECT_EQ(Value(second), u"#112233");

    // As long as before: only the content tells the versions apart.
    Write("#445566", true);
    SkinContext third;
    ASSERT_TRUE(LoadCommonSkin(third, path()));
    EXPECT_FALSE(SameBuild(first.commonSkin, third.commonSkin));
    EXPECT_EQ(Value(third), u"#445566");
    EXPECT_EQ(Value(first), u"#112233");  // until it loads again
    ASSERT_TRUE(LoadCommonSkin(first, path()));
    EXPECT_TRUE(SameBuild(first.commonSkin, third.commonSkin));
    EXPECT_EQ(Value(first), u"#445566");
}

// A file written a moment ago could change again within the same tick unseen: each load reads it.
// A module's own file is never taken for a common one, even where a module named "common" makes
// the two one path: the common table lists keys by name alone, a module's does not.
TEST_F(SharedTableTest, NeitherAFileJustWrittenNorAModuleFileIsShared) {
    Write("#778899", false);
    SkinContext first;
    SkinContext second;
    ASSERT_TRUE(LoadCommonSkin(first, path()));
    ASSERT_TRUE(LoadCommonSkin(second, path()));
    EXPECT_FALSE(SameBuild(first.commonSkin, second.commonSkin));
    EXPECT_EQ(Value(second), u"#778899");

    Write("#AABBCC", true);
    ASSERT_TRUE(LoadCommonSkin(first, path()));
    ASSERT_TRUE(LoadModuleSkin(second, path()));
    EXPECT_FALSE(SameBuild(first.commonSkin, second.moduleSkin));
    EXPECT_TRUE(second.moduleSkin.keysAlone().empty());
    EXPECT_EQ(first.commonSkin.keysAlone().size(), 1u);
}

}  // namespace
}  // namespace veneerkit
