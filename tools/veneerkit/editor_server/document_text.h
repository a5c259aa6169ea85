// The text of a document an editor has open, as the editor sends it and changes it: positions are
// lines from 0 and UTF-16 units within a line, as the protocol counts them by default.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veneerkit::tool {

struct TextPosition {
    std::size_t line = 0;
    std::size_t character = 0;
};

class DocumentText {
public:
    DocumentText() : DocumentText(std::u16string()) {}
    explicit DocumentText(std::u16string text);

    const std::u16string& text() const { return text_; }
    std::size_t LineCount() const { return lineStarts_.size(); }
    // The line without its end ("\n", "\r\n" or "\r"); empty past the last.
    std::u16string_view Line(std::size_t line) const;
    // Where a position is in the text: past a line's end, at its end; past the last line, at the
    // text's end.
    std::size_t Offset(TextPosition position) const;

    // Replaces the text between two positions (the later one first, or the same).
    void Replace(TextPosition begin, TextPosition end, std::u16string_view with);

private:
    void IndexLines();

    std::u16string text_;
    std::vector<std::size_t> lineStarts_;
};

}  // namespace veneerkit::tool
