// Reads skin.ini files with the answers of the private-profile functions, each file read once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile_snapshot.h"

namespace veneerkit {

using IniEntry = std::pair<std::u16string, std::u16string>;

// Lives for one skin load or one theme scan. It reads a file whole when it is first asked about it
// (ReadSectionNames always reads afresh) and answers the reads that follow on the same path from
// that content, so a file replaced meanwhile cannot mix two versions into one load.
class IniReader {
public:
    // The file's section names in file order; 1 when there is at least one, else 0.
    int ReadSectionNames(const std::u16string& path, std::vector<std::u16string>& names);
    // The section's (key, value) lines in file order, each trimmed of " \t\r\n"; their number.
    std::size_t ReadSectionEntries(const std::u16string& section, const std::u16string& path,
                                   std::vector<IniEntry>& entries);
    // At most 259 units of the value, cut before its first ";" and trimmed of spaces. Valid until
    // the next ReadValue on this reader.
    const std::u16string& ReadValue(const std::u16string& key, const std::u16string& section,
                                    const std::u16string& path);

    // The same reads on a file's content already read.
    int ReadSectionNames(const platform::ProfileSnapshot& file, std::vector<std::u16string>& names);
    std::size_t ReadSectionEntries(const std::u16string& section, const platform::ProfileSnapshot& file,
                                   std::vector<IniEntry>& entries);
    const std::u16string& ReadValue(const std::u16string& key, const std::u16string& section,
                                    const platform::ProfileSnapshot& file);

private:
    const platform::ProfileSnapshot& SnapshotOf(const std::u16string& path);
    void TakeSnapshot(const std::u16string& path);

    // Calls read(buffer, capacity) from firstCapacity on, growing while the result says the
    // buffer was too small; the number of units delivered, or nothing when the capacity would
    // pass 32 bits.
    template <typename Read>
    bool ReadGrowing(std::uint32_t firstCapacity, Read read, std::uint32_t& delivered);

    // Left unfilled: the profile functions write what they deliver, and pages never written to
    // cost nothing, which matters for the buffer of section names sized by the file.
    std::unique_ptr<char16_t[]> buffer_;
    std::uint32_t bufferCapacity_ = 0;
    std::u16string lastValue_;
    std::u16string snapshotPath_;
    platform::ProfileSnapshot snapshot_;
    bool hasSnapshot_ = false;
};

// The capacity after firstCapacity turned out too small: doubled below 1048576 units, then
// 1048576 more each time; 0 when it would not fit in 32 bits.
std::uint32_t GrownCapacity(std::uint32_t capacity);

}  // namespace veneerkit
