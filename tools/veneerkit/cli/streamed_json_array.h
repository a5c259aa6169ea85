// A JSON document with one long array, printed as PrintJson prints the whole document, but an
// element at a time, so that the array is never held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/console_output.h"

namespace veneerkit::tool {

class StreamedJsonArray {
public:
    // Prints the document up to the array's first element. document holds the array empty, as
    // the member named member of an object depth levels down (the top object's own: 1).
    StreamedJsonArray(const Json& document, std::string_view member, std::size_t depth);

    void Add(const Json& element);
    // Prints the rest of the document, taken from document, which may now hold what was not
    // known at the start; its array is still empty.
    void End(const Json& document);

private:
    std::string marker_;  // the empty array, as the document's text shows it
    std::string indent_;  // of the array's elements
    bool empty_ = true;
};

}  // namespace veneerkit::tool
