#include "package/archive_refusal.h"

#include <utility>

namespace veneerkit::tool {

namespace {

// The entry's name in quotes when there is one; its bytes go to the console's escaping as they are.
std::string Line(const std::string& entry, const std::string& rule, const std::string& message) {
    const std::string where = entry.empty() ? "" : "entry \"" + entry + "\": ";
    return where + message + " [" + rule + "]";
}

}  // namespace

ArchiveRefusal::ArchiveRefusal(std::string entry, std::string rule, const std::string& message)
    : std::runtime_error(Line(entry, rule, message)),
      entry_(std::move(entry)),
      rule_(std::move(rule)) {}

}  // namespace veneerkit::tool
