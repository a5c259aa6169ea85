/*
 * Holds a document's text as one string with the offset at which each line starts. Line and Offset
 * read that index; Replace edits the string and rebuilds the index before it returns. A view from
 * Line points into the string, so it must not be kept across a Replace.
 */
#include "editor_server/document_text.h"

#include <algorithm>
#include <utility>

namespace veneerkit::tool {

DocumentText::DocumentText(std::u16string text) : text_(std::move(text)) {
    IndexLines();
}

void DocumentText::IndexLines() {
    // Even an empty text has one line, starting at 0.
    lineStarts_.assign(1, 0);
    for (std::size_t at = 0; at < text_.size(); ++at) {
        // Steps onto the "\n" so that the pair counts as one break: "a\r\nb" gives starts 0 and 3.
        if (text_[at] == u'\r' && at + 1 < text_.size() && text_[at + 1] == u'\n') ++at;
        if (text_[at] == u'\n' || text_[at] == u'\r') lineStarts_.push_back(at + 1);
    }
}

std::u16string_view DocumentText::Line(std::size_t line) const {
    if (line >= lineStarts_.size()) return {};
    const std::size_t begin = lineStarts_[line];
    std::size_t end = line + 1 < lineStarts_.size() ? lineStarts_[line + 1] : text_.size();
    while (end > begin && (text_[end - 1] == u'\n' || text_[end - 1] == u'\r')) --end;
    return std::u16string_view(text_).substr(begin, end - begin);
}

std::size_t DocumentText::Offset(TextPosition position) const {
    if (position.line >= lineStarts_.size()) return text_.size();
    return lineStarts_[position.line] + std::min(position.character, Line(position.line).size());
}

void DocumentText::Replace(TextPosition begin, TextPosition end, std::u16string_view with) {
    const std::size_t from = Offset(begin);
    // An end before the beginning becomes an insertion at the beginning instead of a negative
    // length.
    const std::size_t to = std::max(from, Offset(end));
    text_.replace(from, to - from, with);
    IndexLines();
}

}  // namespace veneerkit::tool
