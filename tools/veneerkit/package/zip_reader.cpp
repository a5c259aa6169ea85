/*
 * Turns the bytes of a zip archive into a list of entries whose headers agree with each other and
 * whose data lies inside the archive, without unpacking anything. ReadZipDirectory works from the
 * back: it finds the end record, follows it to the central directory, holds each entry there
 * against the limits, and only then visits the local headers. Last it checks that no two entries
 * share bytes. Any broken rule throws an ArchiveRefusal, so a caller gets the whole list or none.
 * The CRC-32 is compared between headers here, not computed over the data.
 */
#include "package/zip_reader.h"

#include <algorithm>
#include <optional>

#include "package/archive_refusal.h"
#include "package/zip_format.h"

namespace veneerkit::tool {

namespace {

using namespace zip;

// An empty entry name means that the refusal concerns the archive as a whole. Since this never
// returns, callers need no return value after it.
[[noreturn]] void Refuse(const std::string& entry, const char* rule, const std::string& message) {
    throw ArchiveRefusal(entry, rule, message);
}

[[noreturn]] void Malformed(const std::string& entry, const std::string& message) {
    Refuse(entry, "malformed-archive", message);
}

// The bytes [offset, offset + count) of the archive, or a refusal when they do not lie inside it.
std::string_view Span(std::string_view archive, std::uint64_t offset, std::uint64_t count,
                      const std::string& entry, const char* what) {
    // Written without offset + count, which could wrap around in 64 bits and seem to fit. The
    // first test keeps the subtraction from going below zero. An empty span at the very end is
    // accepted.
    if (offset > archive.size() || count > archive.size() - offset)
        Malformed(entry, std::string(what) + " lies past the end of the archive");
    return archive.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
}

// For a plain archive end is where the end record starts, for a ZIP64 one where the ZIP64 end
// record starts. The directory has to fill the bytes from offset to end exactly.
struct Directory {
    std::uint64_t entryCount = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint64_t end = 0;  // where the records after it begin
};

// The last end record whose comment reaches exactly to the end of the file.
std::size_t FindEndRecord(std::string_view archive) {
    if (archive.size() >= kEndSize) {
        // The comment length is a 16-bit field, so the record cannot start more than 65535 bytes
        // before the last place it fits.
        const std::size_t last = archive.size() - kEndSize;
        const std::size_t first = last > kLongestComment ? last - kLongestComment : 0;
        // The test comes before the decrement, so the body sees last down to first, both included,
        // and stops properly when first is 0.
        for (std::size_t at = last + 1; at-- > first;) {
            FieldReader fields(archive.substr(at));
            if (fields.U32() != kEndSignature) continue;
            // Past the signature, 16 bytes lead to the comment length at offset 20. A signature
            // that merely occurs inside a comment is passed over unless its own length also ends
            // at the end of the file.
            fields.Bytes(16);
            if (at + kEndSize + fields.U16() == archive.size()) return at;
        }
    }
    Malformed("", "no end of central directory record: not a zip archive");
}

Directory ReadZip64End(std::string_view archive, std::size_t locatorAt) {
    FieldReader locator(archive.substr(locatorAt, kZip64LocatorSize));
    locator.U32();
    const std::uint32_t disk = locator.U32();
    const std::uint64_t recordAt = locator.U64();
    const std::uint32_t disks = locator.U32();
    if (disk != 0 || disks != 1) Refuse("", "multi-disk", "the archive spans several disks");
    // The first comparison guards the subtraction in the second. The 56 bytes demanded are the
    // fixed part of the record, so the reads below stay before the locator.
    if (recordAt > locatorAt || locatorAt - recordAt < kZip64EndSize)
        Malformed("", "the ZIP64 end record is not before its locator");
    FieldReader record(archive.substr(static_cast<std::size_t>(recordAt)));
    if (record.U32() != kZip64EndSignature) Malformed("", "the ZIP64 end record is missing");
    // This size leaves out the signature and itself, 4 + 8 = 12 bytes: a record of 56 bytes gives
    // 44. A longer record is taken if its size accounts for the extra bytes.
    const std::uint64_t recordSize = record.U64();
    // The record ends at its locator: nothing may hide between them.
    if (recordSize != locatorAt - recordAt - 12)
        Malformed("", "bytes lie between the ZIP64 end record and its locator");
    record.U16();
    record.U16();
    const std::uint32_t thisDisk = record.U32();
    const std::uint32_t directoryDisk = record.U32();
    const std::uint64_t onDisk = record.U64();
    Directory directory;
    directory.entryCount = record.U64();
    directory.size = record.U64();
    directory.offset = record.U64();
    directory.end = recordAt;
    if (thisDisk != 0 || directoryDisk != 0 || onDisk != directory.entryCount)
        Refuse("", "multi-disk", "the archive spans several disks");
    return directory;
}

Directory ReadDirectoryLocation(std::string_view archive) {
    const std::size_t endAt = FindEndRecord(archive);
    FieldReader end(archive.substr(endAt, kEndSize));
    end.U32();
    const std::uint16_t thisDisk = end.U16();
    const std::uint16_t directoryDisk = end.U16();
    const std::uint16_t onDisk = end.U16();
    const std::uint16_t count = end.U16();
    const std::uint32_t size = end.U32();
    const std::uint32_t offset = end.U32();
    // The length test comes first because the end record may start at 0, as in an empty archive of
    // 22 bytes, and the subtraction would wrap.
    const bool hasLocator =
        endAt >= kZip64LocatorSize &&
        FieldReader(archive.substr(endAt - kZip64LocatorSize)).U32() == kZip64LocatorSignature;
    if (hasLocator) return ReadZip64End(archive, endAt - kZip64LocatorSize);
    // Without a locator these values have nothing to defer to, so a plain archive of exactly 65535
    // entries is refused as well.
    if (count == kZip64Count || size == kZip64Size || offset == kZip64Size)
        Malformed("", "the end record defers to a ZIP64 record that is not there");
    if (thisDisk != 0 || directoryDisk != 0 || onDisk != count)
        Refuse("", "multi-disk", "the archive spans several disks");
    // The order is that of Directory's members, offset before size, while the end record stores
    // size first.
    return {count, offset, size, endAt};
}

// The values of the ZIP64 extra field, in its order, for those fields saturated in the header.
struct Zip64Fields {
    // A null pointer stands for a field the header does not have. The others point at values
    // already read from the header, which ApplyZip64 overwrites in place.
    std::uint64_t* size = nullptr;
    std::uint64_t* packedSize = nullptr;
    std::uint64_t* offset = nullptr;  // central headers only
};

// Applies the ZIP64 extra field to the saturated fields; refuses one that is missing or short.
// Returns whether the extra field held a ZIP64 record.
bool ApplyZip64(std::string_view extra, Zip64Fields fields, const std::string& entry) {
    FieldReader blocks(extra);
    bool found = false;
    // Each block is an id and a length, 2 bytes each, then its body. One to three bytes left over
    // cannot be a block and are refused after the loop.
    while (blocks.remaining() >= 4) {
        const std::uint16_t id = blocks.U16();
        const std::uint16_t length = blocks.U16();
        const std::string_view body = blocks.Bytes(length);
        if (blocks.failed()) Malformed(entry, "an extra field runs past its header");
        if (id != kZip64ExtraId) continue;
        if (found) Malformed(entry, "two ZIP64 extra fields");
        found = true;
        FieldReader values(body);
        // The block holds values only for saturated fields, so one that is not saturated must
        // consume nothing. With size and offset saturated and packedSize 500, the first 8 bytes
        // are the size and the next 8 the offset.
        for (std::uint64_t* field : {fields.size, fields.packedSize, fields.offset}) {
            if (field == nullptr || *field != kZip64Size) continue;
            *field = values.U64();
            if (values.failed()) Malformed(entry, "the ZIP64 extra field is too short");
        }
    }
    if (blocks.remaining() != 0) Malformed(entry, "an extra field runs past its header");
    // A ZIP64 value may itself be 0xFFFFFFFF, so a field still at that value is refused only when
    // no ZIP64 block was found.
    for (const std::uint64_t* field : {fields.size, fields.packedSize, fields.offset})
        if (field != nullptr && *field == kZip64Size && !found)
            Malformed(entry, "a size or offset defers to a ZIP64 field that is not there");
    return found;
}

void CheckMethod(std::uint16_t flags, std::uint16_t method, const std::string& name) {
    // Tested before the method, so that an AES entry is reported as encrypted and not as an
    // unknown method.
    if ((flags & (kFlagEncrypted | kFlagStrongEncryption | kFlagMaskedHeaders)) != 0 ||
        method == kMethodAes)
        Refuse(name, "encrypted", "the entry is encrypted");
    if (method != kMethodStored && method != kMethodDeflate)
        Refuse(name, "compression-method",
               "compression method " + std::to_string(method) +
                   " (only stored and deflate are taken)");
}

// What the entry is, from its name and the attributes of the system that made it.
EntryKind KindOf(const std::string& name, std::uint16_t madeBy, std::uint32_t attributes) {
    const bool slash = !name.empty() && name.back() == '/';
    const unsigned host = madeBy >> 8;
    if (host == kHostUnix) {
        // The Unix mode sits in the upper 16 bits: attributes 0x81A40000 give 0100644, and the
        // mask leaves 0100000, a regular file. A type of 0 says nothing, and the name then
        // decides.
        const std::uint32_t type = (attributes >> 16) & kUnixTypeMask;
        if (type == kUnixLink) Refuse(name, "not-plain", "a symbolic link");
        if (type != 0 && type != kUnixRegular && type != kUnixFolder)
            Refuse(name, "not-plain", "neither a plain file nor a folder");
        if (type == kUnixFolder && !slash)
            Malformed(name, "a folder whose name does not end in \"/\"");
        if (type == kUnixRegular && slash) Malformed(name, "a file whose name ends in \"/\"");
    }
    if ((host == kHostDos || host == kHostUnix) && (attributes & kDosReparsePoint) != 0)
        Refuse(name, "not-plain", "a link (reparse point)");
    if (host == kHostDos && (attributes & kDosFolder) != 0 && !slash)
        Malformed(name, "a folder whose name does not end in \"/\"");
    // For systems other than DOS and Unix the attributes are not interpreted, and the final slash
    // alone tells a folder.
    return slash ? EntryKind::folder : EntryKind::file;
}

// The flags are kept beside the entry for ReadLocalHeader, which compares them with the local
// header's and learns from them whether a data descriptor follows.
struct CentralRecord {
    ZipEntry entry;
    std::uint16_t flags = 0;
};

// Leaves directory at the next header. Fields that are not used are still read, because each read
// moves the position for those after it.
CentralRecord ReadCentralHeader(FieldReader& directory) {
    if (directory.U32() != kCentralHeaderSignature)
        Malformed("", "a central directory header is missing or cut short");
    CentralRecord record;
    ZipEntry& entry = record.entry;
    const std::uint16_t madeBy = directory.U16();
    directory.U16();
    record.flags = directory.U16();
    entry.method = directory.U16();
    directory.U32();
    entry.crc = directory.U32();
    entry.packedSize = directory.U32();
    entry.size = directory.U32();
    const std::uint16_t nameLength = directory.U16();
    const std::uint16_t extraLength = directory.U16();
    const std::uint16_t commentLength = directory.U16();
    const std::uint16_t disk = directory.U16();
    directory.U16();
    const std::uint32_t attributes = directory.U32();
    entry.headerOffset = directory.U32();
    entry.name = std::string(directory.Bytes(nameLength));
    const std::string_view extra = directory.Bytes(extraLength);
    directory.Bytes(commentLength);
    // One test covers all the reads above: once a read fails, the reader stays failed and gives
    // zeros and empty views.
    if (directory.failed()) Malformed(entry.name, "the central directory is cut short");
    // This must precede the size checks below, which would otherwise compare the 0xFFFFFFFF
    // placeholders.
    ApplyZip64(extra, {&entry.size, &entry.packedSize, &entry.headerOffset}, entry.name);
    if (disk != 0 && disk != kZip64Count)
        Refuse(entry.name, "multi-disk", "the entry lies on another disk");
    CheckMethod(record.flags, entry.method, entry.name);
    entry.kind = KindOf(entry.name, madeBy, attributes);
    // Only the unpacked size must be 0: an empty folder entry that was deflated still has a few
    // packed bytes.
    if (entry.kind == EntryKind::folder && entry.size != 0)
        Malformed(entry.name, "a folder entry that holds data");
    if (entry.method == kMethodStored && entry.packedSize != entry.size)
        Malformed(entry.name, "a stored entry whose packed and unpacked sizes differ");
    return record;
}

// Checks the local header against the central one; gives where the entry's bytes end, its data
// descriptor included.
std::uint64_t ReadLocalHeader(std::string_view archive, const CentralRecord& record,
                              ZipEntry& entry) {
    const std::string& name = entry.name;
    FieldReader local(
        Span(archive, entry.headerOffset, kLocalHeaderSize, name, "its local header"));
    if (local.U32() != kLocalHeaderSignature) Malformed(name, "no local header at its offset");
    local.U16();
    const std::uint16_t flags = local.U16();
    const std::uint16_t method = local.U16();
    local.U32();
    const std::uint32_t crc = local.U32();
    std::uint64_t packedSize = local.U32();
    std::uint64_t size = local.U32();
    const std::uint16_t nameLength = local.U16();
    const std::uint16_t extraLength = local.U16();
    const std::uint64_t namesAt = entry.headerOffset + kLocalHeaderSize;
    const std::string_view localName = Span(archive, namesAt, nameLength, name, "its local header");
    const std::string_view extra =
        Span(archive, namesAt + nameLength, extraLength, name, "its local header");
    // A program that goes by the local headers must see the same entry as one that goes by the
    // directory.
    if (localName != name) Malformed(name, "the local header names another entry");
    if (flags != record.flags || method != entry.method)
        Malformed(name, "the local header's flags or method differ from the directory's");
    const bool zip64 = ApplyZip64(extra, {&size, &packedSize, nullptr}, name);
    const bool deferred = (flags & kFlagDataDescriptor) != 0;
    // With a data descriptor the writer did not yet know these values, so they are compared in the
    // descriptor instead.
    if (!deferred && (crc != entry.crc || packedSize != entry.packedSize || size != entry.size))
        Malformed(name, "the local header's CRC-32 or sizes differ from the directory's");
    // Computed from the local lengths, since the local extra field may differ in length from the
    // directory's.
    entry.dataOffset = namesAt + nameLength + extraLength;
    // Called for its bounds check alone. It also ensures that the sum on the next line cannot
    // wrap.
    Span(archive, entry.dataOffset, entry.packedSize, name, "its data");
    std::uint64_t end = entry.dataOffset + entry.packedSize;
    if (!deferred) return end;
    // A descriptor after the data: signature optional, sizes 8 bytes each when ZIP64 is in use.
    const std::size_t sizeBytes = zip64 ? 8 : 4;
    const std::string_view tail =
        archive.substr(std::min<std::size_t>(static_cast<std::size_t>(end), archive.size()));
    FieldReader descriptor(tail);
    std::uint32_t first = descriptor.U32();
    // The CRC-32 and two sizes make 12 bytes, or 20 with ZIP64; a signature adds 4.
    std::uint64_t length = 4 + 2 * sizeBytes;
    // When the entry's CRC-32 happens to equal the signature, the first field is read as the
    // CRC-32.
    if (first == kDataDescriptorSignature && entry.crc != kDataDescriptorSignature) {
        first = descriptor.U32();
        length += 4;
    }
    const std::uint64_t packed = sizeBytes == 8 ? descriptor.U64() : descriptor.U32();
    const std::uint64_t unpacked = sizeBytes == 8 ? descriptor.U64() : descriptor.U32();
    if (descriptor.failed())
        Malformed(name, "its data descriptor lies past the end of the archive");
    if (first != entry.crc || packed != entry.packedSize || unpacked != entry.size)
        Malformed(name, "the data descriptor differs from the directory");
    return end + length;
}

struct EntrySpan {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    const std::string* name = nullptr;
};

// The overlapping-entry bomb points many headers at one run of data: every entry's bytes must
// be its own, and the directory's.
void CheckNoOverlap(std::vector<EntrySpan>& spans, std::uint64_t directoryOffset) {
    // Once sorted, comparing neighbours is enough: if no span passes the start of the next, no two
    // overlap. Spans 0 to 100 and 40 to 90 are refused since 100 > 40, while 0 to 100 and 100 to
    // 150 only touch and pass.
    std::sort(spans.begin(), spans.end(),
              [](const EntrySpan& a, const EntrySpan& b) { return a.begin < b.begin; });
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::uint64_t limit = i + 1 < spans.size() ? spans[i + 1].begin : directoryOffset;
        if (spans[i].end > limit) {
            const std::string other = i + 1 < spans.size() ? "entry \"" + *spans[i + 1].name + "\""
                                                           : std::string("the central directory");
            Refuse(*spans[i].name, "overlapping-entries", "its bytes overlap those of " + other);
        }
    }
}

}  // namespace

std::vector<ZipEntry> ReadZipDirectory(std::string_view archive, const PackageLimits& limits) {
    if (archive.size() > limits.mostArchiveBytes)
        Refuse(
            "", "too-large",
            "the archive is larger than " + std::to_string(limits.mostArchiveBytes >> 20) + " MB");
    const Directory location = ReadDirectoryLocation(archive);
    // Checked before any header is read, so the count bounds the loop and the vectors below.
    if (location.entryCount > limits.mostEntries)
        Refuse("", "too-many-entries",
               std::to_string(location.entryCount) + " entries, more than the " +
                   std::to_string(limits.mostEntries) + " a theme package may hold");
    // Bytes put before a finished zip are refused too: 100 of them move end by 100 but not the
    // stored offset, and the sizes no longer agree.
    if (location.offset > location.end || location.size != location.end - location.offset)
        Malformed("", "the central directory does not end where the end record begins");
    FieldReader directory(Span(archive, location.offset, location.size, "", "the directory"));
    std::vector<ZipEntry> entries;
    std::vector<CentralRecord> records;
    std::uint64_t declared = 0;
    for (std::uint64_t i = 0; i < location.entryCount; ++i) {
        CentralRecord record = ReadCentralHeader(directory);
        const ZipEntry& entry = record.entry;
        // Dividing avoids a product that could overflow. With a mostRatio of 100, 1000000 bytes
        // need at least 10000 packed ones; entries up to ratioFloor are exempt.
        if (entry.size > limits.ratioFloor && entry.size / limits.mostRatio > entry.packedSize)
            Refuse(entry.name, "ratio",
                   "declares " + std::to_string(entry.size) + " bytes packed in " +
                       std::to_string(entry.packedSize) + ", more than " +
                       std::to_string(limits.mostRatio) + " to 1");
        // Each size is capped just above the limit, so the sum cannot wrap yet still exceeds it:
        // with a limit of 100, sizes of 60 and 2^64 - 1 add up to 161.
        declared += std::min(entry.size, limits.mostUnpackedBytes + 1);
        if (declared > limits.mostUnpackedBytes)
            Refuse(entry.name, "too-large",
                   "the entries unpack to more than " +
                       std::to_string(limits.mostUnpackedBytes >> 20) + " MB");
        records.push_back(std::move(record));
    }
    if (directory.remaining() != 0)
        Malformed("", "the central directory holds more than its entry count");
    std::vector<EntrySpan> spans;
    spans.reserve(records.size());
    entries.reserve(records.size());
    for (CentralRecord& record : records) {
        ZipEntry& entry = record.entry;
        if (entry.headerOffset >= location.offset)
            Malformed(entry.name, "its local header is not before the central directory");
        // Must run before the entry is moved away, as it fills in dataOffset and still needs the
        // name.
        const std::uint64_t end = ReadLocalHeader(archive, record, entry);
        entries.push_back(std::move(entry));
        spans.push_back({entries.back().headerOffset, end, nullptr});
    }
    // The names are pointed to once entries has stopped growing, and before CheckNoOverlap sorts
    // the spans, while both vectors still share their indices. The entries themselves stay in
    // directory order.
    for (std::size_t i = 0; i < spans.size(); ++i) spans[i].name = &entries[i].name;
    CheckNoOverlap(spans, location.offset);
    return entries;
}

}  // namespace veneerkit::tool
