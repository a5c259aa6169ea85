// The Windows private-profile functions, called directly: the oracle the library's reader is held
// to.
#include <windows.h>

#include "profile_reads.h"

namespace {

// Hands each read to the matching Windows function and returns its count unchanged. Open touches
// no file: it only stores the path, which must be set before the reads that pass it on. The casts
// work because wchar_t and char16_t are both 16 bits wide on Windows.
const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}
wchar_t* Wide(char16_t* buffer) {
    return reinterpret_cast<wchar_t*>(buffer);
}

class WindowsReads final : public ProfileReads {
public:
    void Open(const std::u16string& path) override { path_ = path; }
    std::uint32_t SectionNames(char16_t* buffer, std::uint32_t capacity) override {
        return GetPrivateProfileSectionNamesW(Wide(buffer), capacity, Wide(path_));
    }
    std::uint32_t Section(const std::u16string& section, char16_t* buffer,
                          std::uint32_t capacity) override {
        return GetPrivateProfileSectionW(Wide(section), Wide(buffer), capacity, Wide(path_));
    }
    std::uint32_t String(const std::u16string& section, const std::u16string& key, char16_t* buffer,
                         std::uint32_t capacity) override {
        // With an empty default, a missing key or section gives an empty string, just like a key
        // with no value.
        return GetPrivateProfileStringW(Wide(section), Wide(key), L"", Wide(buffer), capacity,
                                        Wide(path_));
    }

private:
    std::u16string path_;
};

}  // namespace

std::unique_ptr<ProfileReads> MakeProfileReads() {
    return std::make_unique<WindowsReads>();
}
