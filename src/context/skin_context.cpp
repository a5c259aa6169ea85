#include "context/skin_context.h"

namespace veneerkit {

// The maps go first, in this order; the members then go in reverse declaration order.
SkinContext::~SkinContext() {
    flatKeys.clear();
    commonSections.clear();
    moduleSections.clear();
    themeFolders.clear();
}

}  // namespace veneerkit
