// The tables of skin files that several modules load, shared while any of them holds one: the
// modules of a theme read and build its common file once, not once each.
#pragma once

#include <optional>
#include <string>

#include "platform/regular_file.h"
#include "tables/skin_table.h"

namespace veneerkit {

// The table built from the file at path when it was at version, while some module holds it.
std::optional<SkinTable> FindSharedTable(const std::u16string& path,
                                         const platform::FileVersion& version);
// Offers table, built from the file at path read at version (a settled one: any later write
// changes it), to later loads of that file.
void ShareTable(const std::u16string& path, const platform::FileVersion& version,
                const SkinTable& table);

}  // namespace veneerkit
