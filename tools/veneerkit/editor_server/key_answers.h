// What the host gets for the key under the cursor: a hover that says it (the answering file and
// line, the value as the library reads it, a swatch for a colour; for a section, which modules read
// it), and the answering line to go to.
#pragma once

#include "editor_server/json_rpc.h"
#include "editor_server/open_documents.h"

namespace veneerkit::tool {

// A Hover, or null on a line that is no key or header.
Json HoverAt(OpenDocuments& documents, const OpenDocument& document, TextPosition position);
// A Location, or null when no line gives the key.
Json DefinitionAt(OpenDocuments& documents, const OpenDocument& document, TextPosition position);

}  // namespace veneerkit::tool
