// The three private-profile reads that ini_dump prints, from whichever reader the program is
// built with: the library's own, or the Windows functions themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class ProfileReads {
public:
    virtual ~ProfileReads() = default;
    // Every read that follows is about the file at path.
    virtual void Open(const std::u16string& path) = 0;
    virtual std::uint32_t SectionNames(char16_t* buffer, std::uint32_t capacity) = 0;
    virtual std::uint32_t Section(const std::u16string& section, char16_t* buffer,
                                  std::uint32_t capacity) = 0;
    virtual std::uint32_t String(const std::u16string& section, const std::u16string& key,
                                 char16_t* buffer, std::uint32_t capacity) = 0;
};

std::unique_ptr<ProfileReads> MakeProfileReads();
