/*
 * Builds a zip archive in memory from named byte strings. Each file is packed before its local
 * header is written, so the header can state the CRC and both sizes at once. The matching
 * directory record grows alongside in a second string, which is appended after the last file and
 * followed by the end record. Both kinds of header take their shared fields from one helper, which
 * keeps them in agreement.
 */
#include "package/zip_writer.h"

#include <zlib.h>

#include <memory>
#include <new>

#include "package/zip_format.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

using namespace zip;

constexpr std::uint16_t kFixedTime = 0;
// Years since 1980 start at bit 9, the month at bit 5 and the day at bit 0, so 0, 1 and 1 give 33.
// Month and day count from 1, so a plain 0 would not be a date.
constexpr std::uint16_t kFixedDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the first day zip has
constexpr std::uint32_t kPlainFileAttributes = (kUnixRegular | 0644) << 16;

struct DeflateEnd {
    void operator()(z_stream* stream) const { deflateEnd(stream); }
};

std::string Deflate(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits make zlib emit raw deflate data, as zip entries hold it, without the
    // zlib header and checksum.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, DeflateEnd> owner(&stream);
    // Room for the worst case lets the single Z_FINISH call end the stream; the surplus is cut off
    // below.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw std::bad_alloc();
    packed.resize(stream.total_out);
    return packed;
}

// The fields local and central headers share, from "version needed" to the extra field's length.
void AppendCommonFields(std::string& out, const PackageFile& file, std::uint32_t crc,
                        std::size_t packedSize) {
    AppendU16(out, kVersionDeflate);
    AppendU16(out, IsAscii(file.name) ? 0 : kFlagUtf8Name);
    AppendU16(out, kMethodDeflate);
    AppendU16(out, kFixedTime);
    AppendU16(out, kFixedDate);
    AppendU32(out, crc);
    AppendU32(out, static_cast<std::uint32_t>(packedSize));
    AppendU32(out, static_cast<std::uint32_t>(file.bytes.size()));
    AppendU16(out, static_cast<std::uint16_t>(file.name.size()));
    AppendU16(out, 0);
}

}  // namespace

std::string WriteZip(const std::vector<PackageFile>& files) {
    std::string archive;
    std::string directory;
    for (const PackageFile& file : files) {
        // Taken before the local header is appended, because the directory record must point at
        // that header's first byte; the first file gets 0.
        const auto offset = static_cast<std::uint32_t>(archive.size());
        const auto crc = static_cast<std::uint32_t>(
            crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(file.bytes.data()),
                    file.bytes.size()));
        const std::string packed = Deflate(file.bytes);
        AppendU32(archive, kLocalHeaderSignature);
        AppendCommonFields(archive, file, crc, packed.size());
        archive += file.name;
        archive += packed;

        AppendU32(directory, kCentralHeaderSignature);
        // The host goes in the upper byte, the version in the lower. Naming Unix tells readers to
        // take the upper half of the external attributes as a file mode.
        AppendU16(directory, static_cast<std::uint16_t>(kHostUnix << 8 | kVersionDeflate));
        AppendCommonFields(directory, file, crc, packed.size());
        AppendU16(directory, 0);  // comment
        AppendU16(directory, 0);  // disk
        AppendU16(directory, 0);  // internal attributes
        AppendU32(directory, kPlainFileAttributes);
        AppendU32(directory, offset);
        directory += file.name;
    }
    const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
    archive += directory;
    AppendU32(archive, kEndSignature);
    AppendU16(archive, 0);
    AppendU16(archive, 0);
    // The count is written twice, for this disk and for the whole archive; with one disk they are
    // equal.
    AppendU16(archive, static_cast<std::uint16_t>(files.size()));
    AppendU16(archive, static_cast<std::uint16_t>(files.size()));
    AppendU32(archive, static_cast<std::uint32_t>(directory.size()));
    AppendU32(archive, directoryOffset);
    AppendU16(archive, 0);
    return archive;
}

}  // namespace veneerkit::tool
