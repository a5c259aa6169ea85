/*
 * Turns the findings that carry exactly one fix into new bytes for their files, all in memory
 * until the plan is saved. PlanFixes keeps one FileFixer for each file, offers it the fixes in the
 * findings' order through Take, and calls Finish once all have been offered; SaveFixedFiles and
 * UnifiedDiff then work from the finished plan. An edited line is decoded, changed and encoded
 * again, while the bytes around it are copied as they are, which is why a line that does not
 * survive that round trip is refused. In one run a file gets either text edits or one change of
 * encoding, because the edits' lines and columns are those of the bytes first read.
 */
#include "checks/fix_applier.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <utility>

#include "checks/skin_file.h"
#include "ini/profile_text.h"
#include "platform/file_replace.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "platform/utf8_text.h"
#include "theme_files/theme_file_reader.h"

namespace veneerkit::tool {

namespace {

// Unchanged lines shown on each side of a change; it also decides when two changes share a hunk.
constexpr std::size_t kDiffContext = 3;

// How a file's text is stored in its bytes, as the library decides it from its start.
struct Storage {
    ProfileEncoding encoding = ProfileEncoding::ansiCodePage;
    // Bytes before the first line, which the line scan steps over and which stay as they are when
    // text is edited.
    std::size_t markBytes = 0;
    // Bytes in one code unit: the step of the line scan, 2 for UTF-16 and 1 otherwise.
    std::size_t unitBytes = 1;
};

Storage StorageOf(std::string_view bytes) {
    Storage storage;
    storage.encoding = DecodeProfileText(bytes).encoding;
    switch (storage.encoding) {
        case ProfileEncoding::utf8Bom:
            storage.markBytes = 3;
            break;
        case ProfileEncoding::utf16LittleEndianBom:
        case ProfileEncoding::utf16BigEndianBom:
            storage.markBytes = 2;
            storage.unitBytes = 2;
            break;
        // A file without a mark keeps the defaults: no bytes to step over, one byte to a unit.
        case ProfileEncoding::ansiCodePage:
            break;
    }
    return storage;
}

// For UTF-16 the caller makes sure that at + 1 is in range. In the one-byte encodings this gives
// the raw byte, not a character, which is enough to find line breaks: in UTF-8 no byte of a longer
// sequence is below 0x80.
char16_t UnitAt(std::string_view bytes, std::size_t at, const Storage& storage) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (storage.unitBytes == 1) return byte(at);
    if (storage.encoding == ProfileEncoding::utf16LittleEndianBom)
        return static_cast<char16_t>(byte(at) | byte(at + 1) << 8);
    return static_cast<char16_t>(byte(at) << 8 | byte(at + 1));
}

// Adds no byte order mark, since the result may be a single line from the middle of a file.
std::string Utf16Bytes(std::u16string_view text, bool littleEndian) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

// The text of bytes in the file's encoding, when writing it back gives the same bytes: a line in
// the ANSI code page only when it is ASCII, which every code page reads alike.
std::optional<std::u16string> DecodeExactly(std::string_view bytes, const Storage& storage) {
    std::u16string text;
    switch (storage.encoding) {
        case ProfileEncoding::ansiCodePage:
            if (std::any_of(bytes.begin(), bytes.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }))
                return std::nullopt;
            // Widening byte by byte is right just because each is below 0x80; a higher one could
            // be negative as a char and widen to another unit.
            return std::u16string(bytes.begin(), bytes.end());
        case ProfileEncoding::utf8Bom:
            text = platform::DecodeUtf8(bytes);
            // The comparison catches bytes that decoding does not preserve, which would otherwise
            // change in parts of the line no fix touches.
            if (platform::EncodeUtf8(text) != bytes) return std::nullopt;
            return text;
        case ProfileEncoding::utf16LittleEndianBom:
        case ProfileEncoding::utf16BigEndianBom:
            // An odd last byte would be dropped here, so callers pass whole units: LineSpans ends
            // its last line at one, and Reencode turns odd lengths away.
            for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
                text += UnitAt(bytes, at, storage);
            return text;
    }
    return std::nullopt;
}

// The counterpart of DecodeExactly: gives nothing when the encoding cannot hold the text, and
// leaves the mark to the caller.
std::optional<std::string> EncodeExactly(std::u16string_view text, const Storage& storage) {
    switch (storage.encoding) {
        case ProfileEncoding::ansiCodePage:
            if (std::any_of(text.begin(), text.end(), [](char16_t unit) { return unit >= 0x80; }))
                return std::nullopt;
            return std::string(text.begin(), text.end());
        case ProfileEncoding::utf8Bom: {
            // A lone surrogate has no UTF-8 form.
            std::string bytes = platform::EncodeUtf8(text);
            if (platform::DecodeUtf8(bytes) != text) return std::nullopt;
            return bytes;
        }
        case ProfileEncoding::utf16LittleEndianBom:
            return Utf16Bytes(text, true);
        case ProfileEncoding::utf16BigEndianBom:
            return Utf16Bytes(text, false);
    }
    return std::nullopt;
}

struct ByteSpan {
    // Both offsets count from the start of the file, mark included, so they can be used on the
    // file's bytes directly.
    std::size_t begin = 0;
    std::size_t end = 0;  // before the line break
};

// Each line's bytes, breaking lines as the parse does: CR, LF and CR LF.
std::vector<ByteSpan> LineSpans(std::string_view bytes, const Storage& storage) {
    std::vector<ByteSpan> lines;
    std::size_t begin = storage.markBytes;
    // Rounded down to whole units: a UTF-16 file of 9 bytes has 2 of mark and 7 of text, so the
    // scan ends at 2 + 7 / 2 * 2 = 8. The odd byte belongs to no line, but Finish still copies it.
    const std::size_t units = storage.markBytes + (bytes.size() - storage.markBytes) /
                                                      storage.unitBytes * storage.unitBytes;
    for (std::size_t at = begin; at < units; at += storage.unitBytes) {
        const char16_t unit = UnitAt(bytes, at, storage);
        if (unit != u'\r' && unit != u'\n') continue;
        lines.push_back({begin, at});
        // The LF of a CR LF is stepped over, or it would count as an empty line of its own and
        // shift the numbers of the lines after it.
        if (unit == u'\r' && at + storage.unitBytes < units &&
            UnitAt(bytes, at + storage.unitBytes, storage) == u'\n')
            at += storage.unitBytes;
        begin = at + storage.unitBytes;
    }
    // What follows the last break is a line even when empty: an empty file has one line, and "a"
    // with a break has two.
    lines.push_back({begin, units});
    return lines;
}

std::string Mark(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::utf8:
            return "\xEF\xBB\xBF";
        case FileEncoding::utf16LittleEndian:
            return "\xFF\xFE";
        case FileEncoding::utf16BigEndian:
            break;
    }
    return "\xFE\xFF";
}

// The bytes, read without a mark as from, saved as to with its mark; nothing where from does not
// read them exactly.
std::optional<std::string> Reencode(const std::string& bytes, const Reencoding& change) {
    // The bytes have no mark yet, so unlike StorageOf this leaves markBytes at 0.
    const auto storageOf = [](FileEncoding encoding) {
        switch (encoding) {
            case FileEncoding::utf8:
                return Storage{ProfileEncoding::utf8Bom, 0, 1};
            case FileEncoding::utf16LittleEndian:
                return Storage{ProfileEncoding::utf16LittleEndianBom, 0, 2};
            case FileEncoding::utf16BigEndian:
                break;
        }
        return Storage{ProfileEncoding::utf16BigEndianBom, 0, 2};
    };
    // Here the mark is all that changes, so the bytes are kept without being decoded.
    if (change.from == change.to) return Mark(change.to) + bytes;
    const Storage from = storageOf(change.from);
    // DecodeExactly would drop the odd byte without a word.
    if (from.unitBytes == 2 && bytes.size() % 2 != 0) return std::nullopt;
    const std::optional<std::u16string> text = DecodeExactly(bytes, from);
    if (!text) return std::nullopt;
    // This fails for text the new encoding has no form for, such as a lone surrogate on its way to
    // UTF-8.
    const std::optional<std::string> written = EncodeExactly(*text, storageOf(change.to));
    if (!written) return std::nullopt;
    return Mark(change.to) + *written;
}

std::string Utf8(std::u16string_view text) {
    return platform::EncodeUtf8(text);
}

// One file's fixes, as they are accepted.
class FileFixer {
public:
    // The bytes are moved into fixed_ first, and the other two members are worked out from there.
    // Members are initialised in the order of their declaration, so fixed_ has to stay declared
    // before storage_ and lines_.
    FileFixer(std::u16string file, std::u16string path, std::string bytes)
        : fixed_{std::move(file), std::move(path), std::move(bytes), {}, {}},
          storage_(StorageOf(fixed_.before)),
          lines_(LineSpans(fixed_.before, storage_)) {}

    // Takes the fix unless it cannot be made as it stands; why not, else nothing. A fix that has
    // to wait for the file's other change is counted in waiting.
    std::optional<std::string> Take(const LintFix& fix, std::size_t line, std::size_t& waiting) {
        // Once the file is re-encoded, later fixes wait, and a change of encoding waits when edits
        // are already taken. The return value is that of a fix taken, so the count is the one sign
        // that it was put off.
        if (reencoded_ || (fix.reencoding && !edits_.empty())) {
            ++waiting;
            return std::nullopt;
        }
        if (fix.reencoding) {
            // A file without a mark is the one kind StorageOf gives this encoding; any other would
            // end up with two marks.
            if (storage_.encoding != ProfileEncoding::ansiCodePage)
                return "the file has a byte order mark already";
            // The new bytes are made at once from the whole file, so Finish has nothing left to
            // build.
            std::optional<std::string> after = Reencode(fixed_.before, *fix.reencoding);
            if (!after) return "its bytes are not all of the encoding the fix reads them in";
            fixed_.after = std::move(*after);
            reencoded_ = true;
            Record(fix, line);
            return std::nullopt;
        }
        std::map<std::size_t, std::u16string> decoded;
        // Each edit is checked before the first is stored, so a fix is made whole or not at all:
        // when its second edit is refused, the first leaves no trace.
        for (const TextEdit& edit : fix.edits) {
            if (edit.line != edit.endLine) return "an edit runs over more than one line";
            if (edit.line == 0 || edit.line > lines_.size()) return "the file has no such line";
            const std::optional<std::u16string>& text = LineText(edit.line);
            if (!text) return "the line cannot be written back as it is in the file's encoding";
            // Columns count UTF-16 units from 1, and endColumn is the one after the last replaced.
            // In "abcd", 2 to 4 replaces "bc", and 5 to 5 inserts at the end, which is why size +
            // 1 is still allowed.
            if (edit.column == 0 || edit.endColumn < edit.column ||
                edit.endColumn > text->size() + 1)
                return "the line has no such column";
            // Refused here, where a reason can still be given to the user.
            if (!EncodeExactly(edit.text, storage_))
                return "the file's encoding cannot hold the new text";
            if (Overlaps(edit)) return "it changes text another fix changes";
        }
        for (const TextEdit& edit : fix.edits)
            edits_.emplace(std::pair(edit.line, edit.column), edit);
        Record(fix, line);
        return std::nullopt;
    }

    // Call it once, after the last Take: it moves the result out of the fixer. Gives nothing when
    // no fix was taken, so an unchanged file is not rewritten.
    std::optional<FixedFile> Finish() {
        if (fixed_.fixed.empty()) return std::nullopt;
        if (reencoded_) return std::move(fixed_);
        std::string& after = fixed_.after;
        // How far into the old bytes the new ones have come.
        std::size_t copied = 0;
        for (auto at = edits_.begin(); at != edits_.end();) {
            const std::size_t line = at->first.first;
            // Take has refused lines that do not decode, so this one has text, by now from the
            // cache.
            std::u16string text = *LineText(line);
            // From the end of the line, so that earlier columns stay where they were.
            auto lineEnd = at;
            while (lineEnd != edits_.end() && lineEnd->first.first == line) ++lineEnd;
            for (auto edit = std::make_reverse_iterator(lineEnd);
                 edit != std::make_reverse_iterator(at); ++edit)
                text.replace(edit->second.column - 1, edit->second.endColumn - edit->second.column,
                             edit->second.text);
            const ByteSpan& span = lines_[line - 1];
            after.append(fixed_.before, copied, span.begin - copied);
            after += *EncodeExactly(text, storage_);
            copied = span.end;
            // The edits are sorted, so these come in rising line order, as AppendHunks needs. The
            // text can hold breaks of its own where an edit inserted some.
            fixed_.changedLines.emplace_back(line, std::move(text));
            at = lineEnd;
        }
        // The rest of the file, from the break of the last changed line.
        after.append(fixed_.before, copied, std::string::npos);
        return std::move(fixed_);
    }

private:
    // Decodes a line on first use and remembers a failure as well. The line must be within lines_.
    // The reference stays good while other lines are added, as a map does not move its entries.
    const std::optional<std::u16string>& LineText(std::size_t line) {
        const auto [at, added] = decoded_.try_emplace(line);
        if (added) {
            const ByteSpan& span = lines_[line - 1];
            at->second = DecodeExactly(
                std::string_view(fixed_.before).substr(span.begin, span.end - span.begin),
                storage_);
        }
        return at->second;
    }

    // An edit overlaps another that replaces text it touches, or inserts where it does.
    bool Overlaps(const TextEdit& edit) const {
        // The edits are sorted by place, so the ones to compare are the first at or after this
        // column and the one just before it.
        const auto next = edits_.lower_bound({edit.line, edit.column});
        const auto touches = [&](const TextEdit& other) {
            // Two edits starting at the same column clash even when both only insert: their order
            // would be open, and edits_ holds one for each place. Otherwise they must share a
            // unit: 3 to 6 and 5 to 8 do, as 5 < 6, while 3 to 5 and 5 to 8 merely meet.
            if (other.column == edit.column) return true;
            return std::max(other.column, edit.column) < std::min(other.endColumn, edit.endColumn);
        };
        if (next != edits_.end() && next->first.first == edit.line && touches(next->second))
            return true;
        if (next == edits_.begin()) return false;
        // The entry before may belong to an earlier line, where equal columns mean nothing.
        const TextEdit& before = std::prev(next)->second;
        return before.line == edit.line && touches(before);
    }

    void Record(const LintFix& fix, std::size_t line) {
        fixed_.fixed.push_back((line == 0 ? std::string() : "line " + std::to_string(line) + ": ") +
                               fix.description);
    }

    FixedFile fixed_;
    Storage storage_;
    std::vector<ByteSpan> lines_;
    std::map<std::size_t, std::optional<std::u16string>> decoded_;
    // The accepted edits, in lines and columns of the old text whatever other edits do.
    std::map<std::pair<std::size_t, std::size_t>, TextEdit> edits_;  // by line and column
    bool reencoded_ = false;
};

// The file a finding names, in the theme folder its name starts with.
std::optional<std::u16string> PathOf(const std::vector<ThemeFolder>& themes,
                                     const std::u16string& file) {
    // The first theme whose prefix fits is taken, and the rest of the name is looked up under that
    // theme's folder.
    for (const ThemeFolder& theme : themes) {
        const std::u16string prefix = JoinPath({theme.name, u""});
        if (file.compare(0, prefix.size(), prefix) == 0)
            return platform::NativePath(JoinPath({theme.folder, file.substr(prefix.size())}));
    }
    return std::nullopt;
}

std::string NewFixName() {
    // Seeded once and kept, so each call goes on in the sequence and gives a new name.
    static std::mt19937_64 random(std::random_device{}());
    constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".veneerkit-fix-";
    std::uint64_t bits = random();
    // Four bits to a digit, lowest first: bits ending in 0x1f give a name starting "f1".
    for (int digit = 0; digit < 16; ++digit, bits >>= 4) name += kDigits[bits & 15];
    return name + ".tmp";
}

// The lines of a text; a break at its end ends the last line and starts none.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
    std::vector<std::u16string> lines;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != u'\r' && text[at] != u'\n') continue;
        lines.emplace_back(text.substr(begin, at - begin));
        if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
        begin = at + 1;
    }
    // "a" with a break gives one line, with two breaks "a" and an empty one; an empty text gives
    // one empty line, so a line emptied by a fix still shows in the diff.
    if (begin < text.size() || lines.empty()) lines.emplace_back(text.substr(begin));
    return lines;
}

void AppendHunks(const FixedFile& file, std::string& diff) {
    const std::vector<std::u16string> old = SplitLines(DecodeProfileText(file.before).text);
    // Runs of changed lines close enough to share their context.
    std::size_t next = 0;
    std::ptrdiff_t shift = 0;  // lines the hunks so far added
    const auto& changed = file.changedLines;
    while (next < changed.size()) {
        std::size_t last = next;
        while (last + 1 < changed.size() &&
               changed[last + 1].first <= changed[last].first + 2 * kDiffContext + 1)
            ++last;
        // The numbers are unsigned, so a change in the first three lines starts at 1 instead of
        // wrapping round.
        const std::size_t first =
            changed[next].first > kDiffContext ? changed[next].first - kDiffContext : 1;
        const std::size_t end = std::min(changed[last].first + kDiffContext, old.size());
        std::string body;
        std::size_t newCount = 0;
        std::size_t at = next;
        for (std::size_t line = first; line <= end; ++line) {
            if (at <= last && changed[at].first == line) {
                body += "-" + Utf8(old[line - 1]) + "\n";
                // One old line can become several, and each needs its own "+" and its place in the
                // count.
                for (const std::u16string& added : SplitLines(changed[at].second)) {
                    body += "+" + Utf8(added) + "\n";
                    ++newCount;
                }
                ++at;
                continue;
            }
            body += " " + Utf8(old[line - 1]) + "\n";
            ++newCount;
        }
        const std::size_t oldCount = end - first + 1;
        diff += "@@ -" + std::to_string(first) + "," + std::to_string(oldCount) + " +" +
                std::to_string(static_cast<std::ptrdiff_t>(first) + shift) + "," +
                std::to_string(newCount) + " @@\n" + body;
        shift += static_cast<std::ptrdiff_t>(newCount) - static_cast<std::ptrdiff_t>(oldCount);
        next = last + 1;
    }
}

std::string DiffName(const std::u16string& file) {
    std::string name = Utf8(file);
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

}  // namespace

FixPlan PlanFixes(const std::vector<ThemeFolder>& themes,
                  const std::vector<LintFinding>& findings) {
    FixPlan plan;
    // Keyed by the name findings use, so the plan lists files in that order, not in the findings'.
    std::map<std::u16string, std::unique_ptr<FileFixer>> fixers;
    for (const LintFinding& finding : findings) {
        if (finding.fixes.size() != 1) continue;
        const std::string where =
            Utf8(finding.file) + (finding.line == 0 ? "" : ":" + std::to_string(finding.line));
        // This makes an empty entry for a file not met before; it has to be filled or erased
        // before the last loop, which calls each one.
        std::unique_ptr<FileFixer>& fixer = fixers[finding.file];
        if (!fixer) {
            const std::optional<std::u16string> path = PathOf(themes, finding.file);
            // A link's new bytes would replace the link, and what it leads to keep the mistake.
            const ThemeFileBytes read =
                !path ? ThemeFileBytes{{}, ReadRefusal{RefusalKind::failed, "not in a theme"}}
                : platform::IsLink(std::filesystem::path(*path))
                    ? ThemeFileBytes{{},
                                     ReadRefusal{RefusalKind::notRegularFile,
                                                 "a link, which lint does not rewrite"}}
                    : ReadThemeFile(std::filesystem::path(*path), kSkinFileLimit);
            if (read.refusal) {
                plan.skipped.push_back(where +
                                       ": not fixed: cannot be read: " + read.refusal->reason);
                // Erasing also ends the reference fixer, so nothing may use it after this. The
                // file's next finding tries the read again and gets its own entry in skipped.
                fixers.erase(finding.file);
                continue;
            }
            fixer = std::make_unique<FileFixer>(finding.file, *path, read.bytes);
        }
        // Where two fixes clash, the earlier finding's is made and the later one is skipped with
        // the reason.
        if (const std::optional<std::string> why =
                fixer->Take(finding.fixes.front(), finding.line, plan.waiting))
            plan.skipped.push_back(where + ": not fixed (" + finding.fixes.front().description +
                                   "): " + *why);
    }
    for (auto& [file, fixer] : fixers)
        if (std::optional<FixedFile> fixed = fixer->Finish())
            plan.files.push_back(std::move(*fixed));
    return plan;
}

std::vector<std::string> SaveFixedFiles(const FixPlan& plan) {
    std::vector<std::string> failed;
    for (const FixedFile& file : plan.files) {
        // A failure is noted and the other files are still saved. The name is passed as a
        // function, not as text, so a new one can be made when needed.
        const std::error_code error = platform::ReplaceFileAtomically(
            std::filesystem::path(file.path), file.after, NewFixName);
        if (error) failed.push_back(Utf8(file.file) + ": not saved: " + error.message());
    }
    return failed;
}

std::string UnifiedDiff(const FixPlan& plan) {
    std::string diff;
    for (const FixedFile& file : plan.files) {
        const std::string name = DiffName(file.file);
        // A re-encoded file has no changed lines, so its fixes are listed as text instead.
        if (file.changedLines.empty()) {
            for (const std::string& fixed : file.fixed) diff += "# " + name + ": " + fixed + "\n";
            continue;
        }
        diff += "--- a/" + name + "\n+++ b/" + name + "\n";
        AppendHunks(file, diff);
    }
    return diff;
}

}  // namespace veneerkit::tool
