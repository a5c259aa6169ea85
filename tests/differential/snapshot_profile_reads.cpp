// The library's reader: each file read once, every read answered from that content.
#include "ini/profile_file.h"
#include "profile_reads.h"
#include "profile_snapshot.h"

namespace {

// Answers reads from a snapshot held in snapshot_, passing buffers, capacities and counts through
// unchanged. Open replaces that snapshot, so it has to be called before the reads that concern its
// file; until then they reach a default-constructed one.
class SnapshotReads final : public ProfileReads {
public:
    void Open(const std::u16string& path) override {
        snapshot_ = veneerkit::ProfileSnapshot(veneerkit::ReadProfileFile(path));
    }
    std::uint32_t SectionNames(char16_t* buffer, std::uint32_t capacity) override {
        return snapshot_.SectionNames(buffer, capacity);
    }
    std::uint32_t Section(const std::u16string& section, char16_t* buffer,
                          std::uint32_t capacity) override {
        return snapshot_.Section(section, buffer, capacity);
    }
    std::uint32_t String(const std::u16string& section, const std::u16string& key, char16_t* buffer,
                         std::uint32_t capacity) override {
        return snapshot_.String(section, key, buffer, capacity);
    }

private:
    veneerkit::ProfileSnapshot snapshot_;
};

}  // namespace

// The reader over the Windows functions defines this same function, so a program can link only one
// of the two.
std::unique_ptr<ProfileReads> MakeProfileReads() {
    return std::make_unique<SnapshotReads>();
}
