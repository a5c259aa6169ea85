// The findings of one skin file or folder, as the rules that look at it add them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/lint_rules.h"

namespace veneerkit::tool {

class FileFindings {
public:
    FileFindings(std::u16string file, std::vector<LintFinding>& findings)
        : file_(std::move(file)), findings_(findings) {}

    // A finding of the named rule, with the rule's severity, and its hint unless one is given;
    // the finding, for its span and fixes.
    LintFinding& Add(std::size_t line, std::size_t column, std::string_view rule,
                     std::string message, std::string hint = {}) {
        return findings_.emplace_back(
            MakeFinding(file_, line, column, rule, std::move(message), std::move(hint)));
    }

private:
    std::u16string file_;
    std::vector<LintFinding>& findings_;
};

}  // namespace veneerkit::tool
