#include "cli/streamed_json_array.h"

#include <stdexcept>

namespace veneerkit::tool {

namespace {

constexpr std::size_t kIndent = 2;  // as JsonText indents

// Where the text of the empty array starts; a member's name in a string would have its quotes
// escaped, so only the member itself reads so at the start of a line.
std::size_t ArrayAt(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        throw std::logic_error("the streamed array is not in the document");
    return at + marker.size() - 2;
}

}  // namespace

StreamedJsonArray::StreamedJsonArray(const Json& document, std::string_view member,
                                     std::size_t depth)
    : marker_("\n" + std::string(depth * kIndent, ' ') + "\"" + std::string(member) + "\": []"),
      indent_("\n" + std::string((depth + 1) * kIndent, ' ')) {
    const std::string text = JsonText(document);
    PrintJsonPart(std::string_view(text).substr(0, ArrayAt(text, marker_) + 1));
}

void StreamedJsonArray::Add(const Json& element) {
    // Strings hold no raw line break, so each line of the element's own text moves in as one.
    std::string text = empty_ ? indent_ : "," + indent_;
    for (const char c : JsonText(element)) {
        if (c == '\n')
            text += indent_;
        else
            text += c;
    }
    PrintJsonPart(text);
    empty_ = false;
}

void StreamedJsonArray::End(const Json& document) {
    const std::string text = JsonText(document);
    const std::size_t close = ArrayAt(text, marker_) + 1;
    if (!empty_) PrintJsonPart(indent_.substr(0, indent_.size() - kIndent));
    PrintJsonPart(std::string_view(text).substr(close));
    PrintJsonPart("\n");
}

}  // namespace veneerkit::tool
