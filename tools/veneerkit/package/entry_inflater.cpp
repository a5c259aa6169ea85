/*
 * Turns one zip entry's stored or deflated bytes into pieces of at most 64 KiB, each counted
 * before the sink sees it. UnpackEntry cuts the packed bytes out of the archive, and both the
 * deflate and the stored path feed one EntryCount, which checks size, ratio and the shared
 * UnpackBudget and extends the CRC. Finish must come last, since a short length or a wrong CRC-32
 * shows only on the whole. By then the sink has had the pieces, so its owner must discard them on
 * an ArchiveRefusal.
 */
#include "package/entry_inflater.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "package/archive_refusal.h"
#include "package/zip_format.h"

namespace veneerkit::tool {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

[[noreturn]] void Corrupt(const std::string& entry, const std::string& message) {
    throw ArchiveRefusal(entry, "corrupt-data", message);
}

// Checks each piece as it comes, then the whole at the end.
class EntryCount {
public:
    EntryCount(const ZipEntry& entry, UnpackBudget& budget) : entry_(entry), budget_(budget) {}

    void Add(std::string_view piece, std::uint64_t packedSoFar) {
        produced_ += piece.size();
        if (produced_ > entry_.size)
            throw ArchiveRefusal(
                entry_.name, "size-mismatch",
                "unpacks past its declared " + std::to_string(entry_.size) + " bytes");
        const PackageLimits& limits = budget_.limits();
        // Dividing, rather than multiplying packedSoFar, cannot overflow; it rounds down, so with
        // a mostRatio of 100 and 10 packed bytes, 1099 passes and 1100 does not. Entries up to
        // ratioFloor are exempt.
        if (produced_ > limits.ratioFloor && produced_ / limits.mostRatio > packedSoFar)
            throw ArchiveRefusal(entry_.name, "ratio",
                                 "unpacks to more than " + std::to_string(limits.mostRatio) +
                                     " times its packed bytes");
        budget_.Spend(piece.size(), entry_.name);
        crc_ = crc32_z(crc_, reinterpret_cast<const Bytef*>(piece.data()), piece.size());
    }

    void Finish() const {
        // Only a shortfall gets this far, as Add has already refused any excess.
        if (produced_ != entry_.size)
            throw ArchiveRefusal(entry_.name, "size-mismatch",
                                 "unpacks to " + std::to_string(produced_) +
                                     " bytes, not its declared " + std::to_string(entry_.size));
        if (crc_ != entry_.crc)
            throw ArchiveRefusal(entry_.name, "crc", "its CRC-32 does not match");
    }

private:
    const ZipEntry& entry_;
    UnpackBudget& budget_;
    std::uint64_t produced_ = 0;
    uLong crc_ = crc32_z(0, nullptr, 0);
};

struct InflateEnd {
    // Frees zlib's state but not the z_stream, which lives on Inflate's stack; this also runs when
    // Add or the sink throws.
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

void Inflate(std::string_view packed, const ZipEntry& entry, EntryCount& count,
             const std::function<void(std::string_view)>& sink) {
    z_stream stream{};
    // Raw deflate, as zip holds it: no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    const std::unique_ptr<z_stream, InflateEnd> owner(&stream);
    auto output = std::make_unique<unsigned char[]>(kChunk);
    std::size_t offered = 0;
    for (;;) {
        // Refills only once zlib has used up the last chunk, so offered - avail_in is the count of
        // packed bytes consumed.
        if (stream.avail_in == 0 && offered < packed.size()) {
            const std::size_t take = std::min<std::size_t>(packed.size() - offered, kChunk);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data() + offered));
            stream.avail_in = static_cast<uInt>(take);
            offered += take;
        }
        // The buffer is reused each turn, so a piece is valid only during the sink's call.
        stream.next_out = output.get();
        stream.avail_out = kChunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = kChunk - stream.avail_out;
        if (status == Z_DATA_ERROR)
            Corrupt(entry.name, std::string("its deflate data is corrupt (") +
                                    (stream.msg != nullptr ? stream.msg : "no reason given") + ")");
        if (status == Z_MEM_ERROR) throw std::bad_alloc();
        if (made > 0) {
            const std::string_view piece(reinterpret_cast<const char*>(output.get()), made);
            count.Add(piece, offered - stream.avail_in);
            sink(piece);
        }
        // Tested after the piece is delivered, because the call that ends the stream may also
        // produce bytes.
        if (status == Z_STREAM_END) break;
        // Z_BUF_ERROR only means no progress was possible; it is fatal once no input is left, as
        // with empty packed data.
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && offered == packed.size())
            Corrupt(entry.name, "its deflate data ends before its last block");
        if (status != Z_OK && status != Z_BUF_ERROR)
            Corrupt(entry.name, "its deflate data cannot be read");
    }
    if (stream.avail_in != 0 || offered != packed.size())
        Corrupt(entry.name, "bytes follow the end of its deflate data");
}

}  // namespace

void UnpackBudget::Spend(std::uint64_t bytes, const std::string& entry) {
    spent_ += bytes;
    if (spent_ > limits_.mostUnpackedBytes)
        throw ArchiveRefusal(entry, "too-large",
                             "the entries unpack to more than " +
                                 std::to_string(limits_.mostUnpackedBytes >> 20) + " MB");
}

void UnpackEntry(std::string_view archive, const ZipEntry& entry, UnpackBudget& budget,
                 const std::function<void(std::string_view)>& sink) {
    const std::string_view packed = archive.substr(static_cast<std::size_t>(entry.dataOffset),
                                                   static_cast<std::size_t>(entry.packedSize));
    EntryCount count(entry, budget);
    if (entry.method == zip::kMethodDeflate) {
        Inflate(packed, entry, count, sink);
    } else {
        // An empty entry skips the loop, yet Finish still checks its size and CRC.
        for (std::size_t at = 0; at < packed.size(); at += kChunk) {
            const std::string_view piece = packed.substr(at, kChunk);
            count.Add(piece, at + piece.size());
            sink(piece);
        }
    }
    count.Finish();
}

}  // namespace veneerkit::tool
