/*
 * Finds a theme's file and remembers each check, reusing it while the platform layer says it still
 * holds. A change of theme folder drops them all.
 */
#include "skin/file_answers.h"

#include "platform/paths.h"

namespace veneerkit {

std::optional<std::u16string> FileAnswers::Find(const std::u16string& themeFolder,
                                                std::u16string_view subFolder,
                                                std::u16string_view value) {
    if (themeFolder != themeFolder_ || !place_) {
        checks_.clear();
        themeFolder_ = themeFolder;
        place_ = platform::LocateFolder(themeFolder);
        // With place_ left empty, the next call tries to locate the folder again.
        if (!place_) return std::nullopt;
    }
    const auto kept = checks_.find(value.data());
    // The pointer from data() carries no length, so the size is compared too.
    if (kept != checks_.end() && kept->second.size == value.size() &&
        platform::StillInPlace(kept->second.check)) {
        // A file outside the folder is remembered as a refusal.
        if (!kept->second.check.inside) return std::nullopt;
        return kept->second.check.path;
    }
    std::u16string path = themeFolder;
    path += subFolder;
    path += platform::PathSeparator();
    path += value;
    std::optional<platform::FileCheck> check =
        platform::CheckFileInside(*place_, platform::NativePath(path));
    if (!check) {
        // Nothing there now: the next call looks again.
        if (kept != checks_.end()) checks_.erase(kept);
        return std::nullopt;
    }
    std::optional<std::u16string> answer;
    // Copied before check is moved into the map below.
    if (check->inside) answer = check->path;
    checks_.insert_or_assign(value.data(), Kept{value.size(), std::move(*check)});
    return answer;
}

}  // namespace veneerkit
