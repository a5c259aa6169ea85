/*
 * Brings UTF-16 text to NFC in three passes over a list of code points: full decomposition,
 * ordering of combining marks by class, then composition in place. The order matters, because
 * composition judges whether a mark is blocked from the class of the mark kept just before it,
 * which works only on sorted runs. Hangul goes by arithmetic both ways; the rest is found by
 * binary search, so the data tables must stay sorted.
 */
#include "theme_files/unicode_normalization.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "theme_files/unicode_properties.h"
#include "unicode_data.h"

namespace veneerkit::tool {

namespace {

// Hangul syllables decompose and compose by arithmetic, not by table.
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadingBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
// One below the first trailing consonant: offset 0 means there is none, and the count of 28
// includes that case.
constexpr char32_t kTrailingBase = 0x11A7;
constexpr char32_t kLeadingCount = 19;
constexpr char32_t kVowelCount = 21;
constexpr char32_t kTrailingCount = 28;
constexpr char32_t kSyllableCount = kLeadingCount * kVowelCount * kTrailingCount;

struct Mark {
    char32_t code;
    // 0 for a starter, which marks are never moved across.
    unsigned combiningClass;
};

void Decompose(char32_t code, std::vector<Mark>& out) {
    if (code >= kSyllableBase && code < kSyllableBase + kSyllableCount) {
        // U+D55C has index 10588: 10588 / 588 is 18, the remainder 4 gives vowel 0 and trailing 4,
        // so the parts are U+1112, U+1161 and U+11AB.
        const char32_t index = code - kSyllableBase;
        out.push_back({kLeadingBase + index / (kVowelCount * kTrailingCount), 0});
        out.push_back({kVowelBase + index % (kVowelCount * kTrailingCount) / kTrailingCount, 0});
        if (index % kTrailingCount != 0) out.push_back({kTrailingBase + index % kTrailingCount, 0});
        return;
    }
    const auto* end = std::end(unicode_data::kCanonicalDecompositions);
    const auto* found = std::lower_bound(
        std::begin(unicode_data::kCanonicalDecompositions), end, code,
        [](const unicode_data::CodeTriple& entry, char32_t value) { return entry.key < value; });
    if (found == end || found->key != code) {
        out.push_back({code, CombiningClass(code)});
        return;
    }
    // At most a few steps deep: the data's decompositions are short chains.
    Decompose(found->first, out);
    // A second of 0 means the character maps to a single other one, as U+212B does to U+00C5,
    // which the call above then splits further.
    if (found->second != 0) Decompose(found->second, out);
}

// Sorts a run of non-starters by combining class, keeping the order of equal ones. A short run
// by insertion, a long one by counting, so that a hostile run of millions of marks stays linear.
void OrderRun(std::vector<Mark>::iterator begin, std::vector<Mark>::iterator end,
              std::vector<Mark>& spare) {
    constexpr std::ptrdiff_t kShortRun = 32;
    if (end - begin <= kShortRun) {
        // The run must not be empty, which ToNfc ensures by starting it at a non-starter. The
        // strict comparison below keeps equal classes in their order.
        for (auto at = begin + 1; at < end; ++at)
            for (auto back = at; back > begin && (back - 1)->combiningClass > back->combiningClass;
                 --back)
                std::iter_swap(back - 1, back);
        return;
    }
    // Each class is counted one slot up, so that after the summing starts[c] is the first position
    // for class c. Classes 220, 230, 220 give starts[220] = 0 and starts[230] = 2.
    std::array<std::size_t, 257> starts{};
    for (auto at = begin; at != end; ++at) ++starts[at->combiningClass + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    // Resized to exactly this run, since all of spare is copied back; the caller keeps it so that
    // its memory is reused from run to run.
    spare.resize(static_cast<std::size_t>(end - begin));
    for (auto at = begin; at != end; ++at) spare[starts[at->combiningClass]++] = *at;
    std::copy(spare.begin(), spare.end(), begin);
}

// The primary composite of first and second, or 0.
char32_t Compose(char32_t first, char32_t second) {
    if (first >= kLeadingBase && first < kLeadingBase + kLeadingCount && second >= kVowelBase &&
        second < kVowelBase + kVowelCount)
        return kSyllableBase +
               ((first - kLeadingBase) * kVowelCount + (second - kVowelBase)) * kTrailingCount;
    // Only a syllable without a trailing consonant can take one: U+D558 and U+11AB give U+D55C.
    // The base itself is excluded, as it stands for no consonant.
    if (first >= kSyllableBase && first < kSyllableBase + kSyllableCount &&
        (first - kSyllableBase) % kTrailingCount == 0 && second > kTrailingBase &&
        second < kTrailingBase + kTrailingCount)
        return first + (second - kTrailingBase);
    const auto* end = std::end(unicode_data::kCanonicalCompositions);
    const auto* found = std::lower_bound(
        std::begin(unicode_data::kCanonicalCompositions), end, std::make_pair(first, second),
        [](const unicode_data::CodeCompositionPair& entry,
           const std::pair<char32_t, char32_t>& key) {
            // The table must be sorted the same way, by first and then by second.
            return entry.first != key.first ? entry.first < key.first : entry.second < key.second;
        });
    return found != end && found->first == first && found->second == second ? found->composite : 0;
}

}  // namespace

std::u16string ToNfc(std::u16string_view text) {
    // Below U+0300 nothing decomposes, combines or composes.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x300; }))
        return std::u16string(text);

    std::vector<Mark> marks;
    marks.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) Decompose(NextCodePoint(text, at), marks);

    std::vector<Mark> spare;
    for (auto at = marks.begin(); at != marks.end();) {
        if (at->combiningClass == 0) {
            ++at;
            continue;
        }
        const auto runEnd = std::find_if(at, marks.end(),
                                         [](const Mark& mark) { return mark.combiningClass == 0; });
        OrderRun(at, runEnd, spare);
        at = runEnd;
    }

    // Each mark joins the last starter unless a mark of its class or a starter stands between.
    std::size_t written = 0;
    std::size_t starter = marks.size();  // none yet
    unsigned lastClass = 0;
    for (const Mark& mark : marks) {
        if (starter != marks.size()) {
            // Nothing kept since the starter, so even another starter may join it, as a Hangul
            // vowel does. Otherwise the class must be higher than the last kept one: in a, U+0305,
            // U+0301 both marks have class 230, so the second is blocked.
            const bool adjacent = written == starter + 1;
            if (adjacent || (lastClass != 0 && lastClass < mark.combiningClass)) {
                if (const char32_t composite = Compose(marks[starter].code, mark.code)) {
                    marks[starter].code = composite;
                    // An absorbed mark changes neither written nor lastClass, so the next mark is
                    // judged as if it had not been there.
                    continue;
                }
            }
        }
        if (mark.combiningClass == 0) starter = written;
        lastClass = mark.combiningClass;
        // written never passes the mark being read, so no unread mark is overwritten.
        marks[written++] = mark;
    }

    std::u16string composed;
    composed.reserve(written);
    // Entries from written onwards are leftovers of the longer, decomposed list.
    for (std::size_t i = 0; i < written; ++i) AppendCodePoint(composed, marks[i].code);
    return composed;
}

}  // namespace veneerkit::tool
