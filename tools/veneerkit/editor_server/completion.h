// Completion of what the host reads, from its theme schema: section names after "[", keys at a
// line's start, and values after "=" where the key's kind has a small set of them.
#pragma once

#include "editor_server/json_rpc.h"
#include "editor_server/open_documents.h"

namespace veneerkit::tool {

// A CompletionList; empty for a file that is no theme's or a theme without a schema.
Json CompletionsAt(OpenDocuments& documents, const OpenDocument& document, TextPosition position);

// What the schema says of a key, in a line: its kind, whether the host needs it, its bounds and
// its default.
std::string KeySummary(const SchemaKey& key);

}  // namespace veneerkit::tool
