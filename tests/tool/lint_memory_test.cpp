// lint holds one skin file and its findings at a time, never the findings of a whole run: the
// bytes live at its peak stay below a fixed multiple of the largest file, whatever the number of
// findings, and its writers print each finding as it comes.
#include <gtest/gtest.h>

#include <string>

#include "allocation_faults.h"
#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "platform/platform.h"
#include "temp_folder.h"

namespace veneerkit::tool {
namespace {

// The file's bytes, its decoded text (two bytes a unit) and parse (24 bytes a line), lint's
// look at its lines and, the most, the file's findings (about 250 bytes each, here one for every
// 9 bytes of the file), held to be sorted before they are handed on: about 59 bytes a byte.
constexpr std::size_t kBytesPerFileByte = 64;
constexpr std::size_t kFileBytes = std::size_t{4} << 20;

class CountingSink : public FindingSink {
public:
    void Add(const LintFinding&) override { ++count; }
    std::size_t count = 0;
};

// "[S]", then lines of one short key each; every one gives a finding: a key the schema does not
// know, or a line without "=".
std::string OneKeyLines(std::size_t size) {
    std::string text = "[S]\n";
    for (std::size_t n = 0; text.size() < size - 16; ++n)
        text += "k" + std::to_string(n) + (n % 2 == 0 ? "=v\n" : "\n");
    return text;
}

TEST(LintMemoryTest, PeakStaysInProportionToTheFileWhateverTheFindings) {
    test::TempFolder folder;
    const auto theme = folder.path() / "t";
    test::WriteFile(theme / "common" / "skin.ini", "[Skin]\nDescription=T\n");
    const std::string text = OneKeyLines(kFileBytes);
    test::WriteFile(theme / "main" / "skin.ini", text);
    const ThemeSchema schema = ParseThemeSchema(R"({"format": "veneerkit-theme-schema",
        "version": 1, "modules": {"main": {"sections": {"S": {"keys": {"Known": {"kind": "text"}}}}}}})");

    const std::size_t before = test::BytesLive();
    test::ResetPeakBytesLive();
    CountingSink sink;
    {
        ThemesLint lint({ThemeFolder{theme.u16string(), u"t"}}, &schema);
        EXPECT_EQ(lint.FileCount(), 2u);
        lint.Run(sink);
    }
    const std::size_t peak = test::PeakBytesLive() - before;
    EXPECT_GT(sink.count, text.size() / 10);
    EXPECT_LE(peak, kBytesPerFileByte * text.size())
        << peak / text.size() << " bytes per file byte, " << sink.count << " findings";
}

}  // namespace
}  // namespace veneerkit::tool
