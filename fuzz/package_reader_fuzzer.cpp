// The theme-package checks install makes, with the install caps on, over any bytes taken three
// ways: once as an archive, once as entry names (one a line) written into a sound archive, since a
// mutated archive rarely gets past its CRC-32s to the name rules, and once as the Description of
// a sound archive. An archive the checks take never unpacks past the caps, and packs again,
// through the writer, to one they take alike; a name they take stays inside any folder it is
// unpacked into, and is one file on every system: no two fold alike (NFC, case); a display name
// they take hides no character.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "package/archive_refusal.h"
#include "package/entry_inflater.h"
#include "package/entry_names.h"
#include "package/package_check.h"
#include "package/zip_writer.h"
#include "theme_files/display_name.h"

namespace {

using veneerkit::tool::ArchiveRefusal;
using veneerkit::tool::CheckedPackage;
using veneerkit::tool::EntryKind;
using veneerkit::tool::PackageFile;
using veneerkit::tool::PackageLimits;

// Small enough that an accepted archive can be held whole and packed again.
constexpr std::uint64_t kMostRepackedBytes = 4u << 20;
// Far below the 65 535 bytes a zip name holds.
constexpr std::size_t kLongestName = 4096;

void Check(bool condition) {
    if (!condition) std::abort();
}

// Whether name, unpacked below a folder, stays below it: read as POSIX reads it, and with "\\"
// parting folders too, as Windows reads it.
bool StaysInside(const std::string& name) {
    std::string windows = name;
    for (char& unit : windows)
        if (unit == '\\') unit = '/';
    for (const std::string& spelt : {name, windows}) {
        const std::string normal = (std::filesystem::path("/base") / spelt).lexically_normal();
        if (normal.compare(0, 6, "/base/") != 0 || normal.size() == 6) return false;
    }
    return true;
}

void CheckArchive(std::string_view archive) {
    const PackageLimits limits;
    CheckedPackage package;
    try {
        package = veneerkit::tool::CheckPackage(archive, limits);
    } catch (const ArchiveRefusal&) {
        return;
    }
    Check(package.entries.size() <= limits.mostEntries);
    Check(package.unpackedBytes <= limits.mostUnpackedBytes);
    Check(!package.displayName.empty());
    Check(!veneerkit::tool::FindHiddenCharacter(package.displayName));
    std::set<std::u16string> folded;
    for (const auto& entry : package.entries) {
        std::string_view path = entry.name;
        if (path.back() == '/') path.remove_suffix(1);
        Check(folded.insert(veneerkit::tool::FoldNameCase(path)).second);
    }
    if (package.unpackedBytes > kMostRepackedBytes) return;
    std::vector<PackageFile> files;
    veneerkit::tool::UnpackBudget budget(limits);
    for (const auto& entry : package.entries) {
        Check(StaysInside(entry.name));
        if (entry.kind == EntryKind::folder) continue;
        PackageFile file{entry.name, {}};
        veneerkit::tool::UnpackEntry(archive, entry, budget,
                                     [&](std::string_view piece) { file.bytes.append(piece); });
        Check(file.bytes.size() == entry.size);
        files.push_back(std::move(file));
    }
    const CheckedPackage again =
        veneerkit::tool::CheckPackage(veneerkit::tool::WriteZip(files), limits);
    Check(again.folderName == package.folderName);
    Check(again.displayName == package.displayName);
    Check(again.unpackedBytes == package.unpackedBytes);
}

void CheckNames(std::string_view input) {
    std::vector<PackageFile> files{{"theme/common/skin.ini", "[Skin]\nDescription=Fuzzed\n"}};
    for (std::size_t begin = 0; begin <= input.size() && files.size() < 64;) {
        const std::size_t end = std::min(input.find('\n', begin), input.size());
        // Below the package's top folder, so that the name rules are what answers.
        files.push_back({"theme/" + std::string(input.substr(
                                        begin, std::min<std::size_t>(end - begin, kLongestName))),
                         "x"});
        begin = end + 1;
    }
    CheckArchive(veneerkit::tool::WriteZip(files));
}

void CheckDescription(std::string_view input) {
    const std::string_view line = input.substr(0, std::min(input.find('\n'), kLongestName));
    CheckArchive(veneerkit::tool::WriteZip(
        {{"theme/common/skin.ini",
          "\xEF\xBB\xBF[Skin]\nDescription=" + std::string(line) + "\n"}}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckArchive(bytes);
    CheckNames(bytes);
    CheckDescription(bytes);
    return 0;
}
