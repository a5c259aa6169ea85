#include "package/archive_refusal.h"

#include <utility>

namespace veneerkit::tool {

namespace {

// The entry's name in quotes when there is one. Its bytes go to the console's escaping as they
// are, but for a NUL, which would end the message: it shows as U+2400.
std::string Line(const std::string& entry, const std::string& rule, const std::string& message) {
    std::string shown;
    for (const char unit : entry)
        shown += unit == '\0' ? std::string("\xE2\x90\x80") : std::string(1, unit);
    const std::string where = entry.empty() ? "" : "entry \"" + shown + "\": ";
    return where + message + " [" + rule + "]";
}

}  // namespace

ArchiveRefusal::ArchiveRefusal(std::string entry, std::string rule, const std::string& message)
    : std::runtime_error(Line(entry, rule, message)),
      entry_(std::move(entry)),
      rule_(std::move(rule)) {}

}  // namespace veneerkit::tool
