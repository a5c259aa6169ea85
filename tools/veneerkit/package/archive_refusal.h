// Why a theme package is refused: the entry concerned, the rule it breaks, and one line that
// says so.
#pragma once

#include <stdexcept>
#include <string>

namespace veneerkit::tool {

class ArchiveRefusal : public std::runtime_error {
public:
    // entry is the entry's name as stored, empty when the refusal concerns the whole archive;
    // rule a short fixed name ("name-climbs"), message what is wrong, in a few words.
    ArchiveRefusal(std::string entry, std::string rule, const std::string& message);
    const std::string& entry() const { return entry_; }
    const std::string& rule() const { return rule_; }

private:
    std::string entry_;
    std::string rule_;
};

}  // namespace veneerkit::tool
