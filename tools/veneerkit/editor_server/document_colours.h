// The colours of a document, for the swatches an editor draws beside them, and what a colour
// picker's choice is written as: the notations the library reads.
#pragma once

#include "editor_server/json_rpc.h"
#include "editor_server/open_documents.h"

namespace veneerkit::tool {

// ColorInformation for each value the library reads as the colour it means.
Json ColoursOf(OpenDocuments& documents, const OpenDocument& document);
// ColorPresentations of a colour (params.color) for the range it replaces.
Json ColourPresentations(const Json& params);

// "#RRGGBB" of 0xRRGGBB.
std::string HexColourText(std::uint32_t rgb);

}  // namespace veneerkit::tool
