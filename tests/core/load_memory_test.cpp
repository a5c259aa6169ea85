// A skin file costs memory in proportion to its size, whatever its shape: the bytes that loading it
// asks for stay below one fixed multiple of the file plus a constant, for every hostile shape.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "allocation_faults.h"
#include "hostile_skin_shapes.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"

namespace veneerkit {
namespace {

using test::BytesAllocated;

// The same multiple for every shape. The worst is a common file of the shortest keys ("1="): each
// of its three bytes brings a key of the table and one of the keys alone, a slot among the names
// seen and the room its line takes in the text (about 36 bytes for each byte of the file).
constexpr std::size_t kBytesPerFileByte = 48;
constexpr std::size_t kConstantBytes = 1u << 20;

class LoadMemoryTest : public ::testing::TestWithParam<std::size_t> {
protected:
    test::TempFolder folder;
};

TEST_P(LoadMemoryTest, BytesAskedForStayInProportionToTheFile) {
    const std::size_t size = GetParam();
    for (const test::HostileSkinShape& shape : test::HostileSkinShapes()) {
        SCOPED_TRACE(shape.name);
        const std::string text = shape.text(size);
        const auto path = folder.path() / "skin.ini";
        test::WriteFile(path, text);
        // The common file too: it fills the map of keys alone as well.
        for (const bool common : {false, true}) {
            SkinContext context;
            const std::size_t before = BytesAllocated();
            const bool loaded = common ? LoadCommonSkin(context, path.u16string())
                                       : LoadModuleSkin(context, path.u16string());
            const std::size_t bytes = BytesAllocated() - before;
            EXPECT_TRUE(loaded);
            EXPECT_LE(bytes, kBytesPerFileByte * text.size() + kConstantBytes)
                << bytes / text.size() << " bytes per file byte, common " << common;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LoadMemoryTest,
                         ::testing::Values(std::size_t{64} << 10, std::size_t{2} << 20));

// A reload of a file that is settled and unchanged keeps the table built from it, whether or not
// the parse is kept too (a file above 4 MB's is not): it asks for no memory in proportion to the
// file. A write shows at the next reload.
TEST(UnchangedReloadTest, KeepsTheTableAtAnySizeUntilTheFileChanges) {
    test::TempFolder folder;
    const auto path = folder.path() / "skin.ini";
    for (const std::size_t size : {std::size_t{64} << 10, std::size_t{5} << 20}) {
        SCOPED_TRACE(size);
        const std::string padding = "[Padding]\r\n" + std::string(size, 'x') + "=\r\n";
        test::WriteFile(path, "[Own]\r\nv=1\r\n" + padding);
        const auto settled = std::filesystem::last_write_time(path) - std::chrono::hours(1);
        std::filesystem::last_write_time(path, settled);
        // The change time cannot be set back: it settles as time passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        SkinContext context;
        ASSERT_TRUE(LoadModuleSkin(context, path.u16string()));
        const std::size_t before = BytesAllocated();
        ASSERT_TRUE(LoadModuleSkin(context, path.u16string()));
        EXPECT_LT(BytesAllocated() - before, std::size_t{4096});
        const auto* own = context.moduleSkin.FindSection(u"own");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->Find(u"v")->value(), u"1");

        test::WriteFile(path, "[Own]\r\nv=2\r\n" + padding);
        std::filesystem::last_write_time(path, settled - std::chrono::seconds(1));
        ASSERT_TRUE(LoadModuleSkin(context, path.u16string()));
        own = context.moduleSkin.FindSection(u"own");
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->Find(u"v")->value(), u"2");
    }
}

}  // namespace
}  // namespace veneerkit
