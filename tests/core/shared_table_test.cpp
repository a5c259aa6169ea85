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

// The times that say a file is unchanged are exact only a tick after its last write.
void Settle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

std::u16string_view Value(const SkinContext& context) {
    const SkinTable::Section* section = context.commonSkin.FindSection(u"colors");
    if (section == nullptr) return u"(no section)";
    const SkinTable::Key* key = context.commonSkin.FindKey(*section, u"text");
    return key == nullptr ? u"(no key)" : key->value();
}

bool SameBuild(const SkinContext& a, const SkinContext& b) {
    return a.commonSkin.sections().data() == b.commonSkin.sections().data();
}

TEST(SharedTableTest, ModulesShareACommonFileUntilItChanges) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "skin.ini";
    const std::u16string path = file.u16string();
    test::WriteFile(file, "[Colors]\r\nText=#112233\r\n");
    Settle();
    SkinContext first;
    SkinContext second;
    ASSERT_TRUE(LoadCommonSkin(first, path));
    ASSERT_TRUE(LoadCommonSkin(second, path));
    EXPECT_TRUE(SameBuild(first, second));
    EXPECT_EQ(Value(second), u"#112233");

    // As long as before: only the content tells the versions apart.
    test::WriteFile(file, "[Colors]\r\nText=#445566\r\n");
    Settle();
    SkinContext third;
    ASSERT_TRUE(LoadCommonSkin(third, path));
    EXPECT_FALSE(SameBuild(first, third));
    EXPECT_EQ(Value(third), u"#445566");
    EXPECT_EQ(Value(first), u"#112233");  // until it loads again
    ASSERT_TRUE(LoadCommonSkin(first, path));
    EXPECT_TRUE(SameBuild(first, third));
    EXPECT_EQ(Value(first), u"#445566");
}

// A file written a moment ago could change again within the same tick unseen: each load reads it.
TEST(SharedTableTest, AFileJustWrittenIsNotShared) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "skin.ini";
    test::WriteFile(file, "[Colors]\r\nText=#778899\r\n");
    SkinContext first;
    SkinContext second;
    ASSERT_TRUE(LoadCommonSkin(first, file.u16string()));
    ASSERT_TRUE(LoadCommonSkin(second, file.u16string()));
    EXPECT_FALSE(SameBuild(first, second));
    EXPECT_EQ(Value(second), u"#778899");
}

// A module's own file is never taken for a common one, even where a module named "common" makes
// the two one path: the common table lists keys by name alone, a module's does not.
TEST(SharedTableTest, AModuleFileIsNotShared) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "skin.ini";
    test::WriteFile(file, "[Colors]\r\nText=#AABBCC\r\n");
    Settle();
    SkinContext common;
    SkinContext module;
    ASSERT_TRUE(LoadCommonSkin(common, file.u16string()));
    ASSERT_TRUE(LoadModuleSkin(module, file.u16string()));
    EXPECT_NE(module.moduleSkin.sections().data(), common.commonSkin.sections().data());
    EXPECT_TRUE(module.moduleSkin.keysAlone().empty());
    EXPECT_EQ(common.commonSkin.keysAlone().size(), 1u);
}

}  // namespace
}  // namespace veneerkit
