/*
 * Drives the C++ wrapper against a skins folder written for the test. One case registers a module
 * and compares each kind of read with the entries of a single skin file. The other follows one
 * registration as it moves between objects and checks that it ends with its last owner. The plain
 * exported functions serve there as witness, since they show the registry without going through an
 * object.
 */
#include <gtest/gtest.h>

#include <array>
#include <type_traits>
#include <utility>

#include "skins_tree.h"
#include "text.h"
#include "veneerkit/veneerkit.hpp"

namespace veneerkit::test {
namespace {

// Two owners of one name would both unregister it, so copying must not compile.
static_assert(!std::is_copy_constructible_v<Module> && !std::is_copy_assignable_v<Module>);
static_assert(std::is_nothrow_move_constructible_v<Module>);
#if defined(_WIN32)
static_assert(std::is_same_v<string_view_type, std::wstring_view>);
#else
static_assert(std::is_same_v<string_view_type, std::u16string_view>);
#endif

class CppHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        skins.AddTheme("default", "Default");
        skins.Write("default/main/skin.ini",
                    "[Window]\r\nTitle=Hello\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\nBack=#"
                    "102030\r\nImage=button.png\r\n");
        skins.Write("default/main/button.png", "png");
    }
    SkinsTree skins;
};

TEST_F(CppHeaderTest, AnswersWhileRegistered) {
    Module module(VK("main"));
    EXPECT_EQ(module.Option(VK("Window"), VK("Title")), string_view_type(VK("Hello")));
    EXPECT_EQ(module.Option(VK("Window"), VK("Missing"), VK("fallback")),
              string_view_type(VK("fallback")));
    // Keys come back in lower case and sorted, whereas the file starts with Title and Left.
    EXPECT_EQ(module.Keys(VK("Window"), VK(",")),
              string_view_type(VK("back,height,image,left,title,top,width")));
    EXPECT_EQ(module.Integer(VK("Window"), VK("Width"), -1), 3);
    // Red ends up in the low byte: #102030 is red 0x10, green 0x20 and blue 0x30, which reads as
    // 0x302010.
    EXPECT_EQ(module.Color(VK("Window"), VK("Back"), 0), 0x302010);
    const ControlPos pos = module.Position(VK("Window"));
    EXPECT_EQ((std::array<int, 4>{pos.left, pos.top, pos.width, pos.height}),
              (std::array<int, 4>{1, 2, 3, 4}));
    const string_view_type file = module.File(VK("Window"), VK("Image"));
    // The ten units of button.png and the separator before them make 11; on a shorter path the
    // unsigned subtractions below would wrap, so the test stops here.
    ASSERT_GT(file.size(), 11u);
    EXPECT_EQ(file.substr(file.size() - 10), string_view_type(VK("button.png")));
    EXPECT_TRUE(file[file.size() - 11] == '/' || file[file.size() - 11] == '\\');
    EXPECT_TRUE(module.Reload());
}

TEST_F(CppHeaderTest, DestructionAndMovesUnregisterOnce) {
    {
        Module first(VK("main"));
        Module second(std::move(first));
        EXPECT_TRUE(first.name().empty());  // NOLINT(bugprone-use-after-move): the moved-from state
        EXPECT_EQ(second.name(), string_view_type(VK("main")));
        // The moved-from object goes first and must leave the registration alone.
        Module gone(std::move(first));
        EXPECT_TRUE(second.Reload());
        Module other(VK("other"));
        other = std::move(second);
        EXPECT_EQ(other.name(), string_view_type(VK("main")));
        // The assignment removed "other"; "main" is still registered through other.
        EXPECT_EQ(InitializeSkins(VK("other")), 0);
        EXPECT_TRUE(other.Reload());
    }
    // Unregistered: the query returns the very default passed.
    const vk_char* fallback = VK("unregistered");
    EXPECT_EQ(GetSkinsOption(VK("main"), VK("Window"), VK("Title"), fallback, 0), fallback);
}

}  // namespace
}  // namespace veneerkit::test
