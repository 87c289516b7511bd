/*
 * Picks the first non-empty group by priority and lets it lead the result, followed by the lines
 * that touch none of its pieces. Matches are moved out of the by-value arguments, so each group
 * keeps its own order.
 */
#include "game/common/MatchSelection.h"

#include <algorithm>

namespace Lumora::Game::Common {

namespace {

void AppendThoseSharingNothing(std::vector<Match>& selected, std::vector<Match>& candidates,
                               std::size_t leadingCount) {
    for (Match& candidate : candidates) {
        // Only the first leadingCount entries are compared, so two appended lines that cross each
        // other both stay. begin() is taken anew for each candidate because push_back may
        // reallocate the vector.
        const bool overlaps =
            std::any_of(selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(leadingCount),
                        [&](const Match& lead) { return lead.Overlaps(candidate); });
        if (!overlaps) selected.push_back(std::move(candidate));
    }
}

// The leading matches, then the lines of both directions that overlap none of them.
std::vector<Match> LeadWith(std::vector<Match> leading, std::vector<Match>& first,
                            std::vector<Match>& second) {
    const std::size_t leadingCount = leading.size();
    AppendThoseSharingNothing(leading, first, leadingCount);
    AppendThoseSharingNothing(leading, second, leadingCount);
    return leading;
}

}  // namespace

std::vector<Match> SelectPassMatches(std::vector<Match> tShaped, std::vector<Match> lShaped,
                                     std::vector<Match> horizontal, std::vector<Match> vertical) {
    if (!tShaped.empty()) return LeadWith(std::move(tShaped), horizontal, vertical);
    if (!lShaped.empty()) return LeadWith(std::move(lShaped), horizontal, vertical);
    if (!horizontal.empty()) {
        std::vector<Match> none;
        return LeadWith(std::move(horizontal), vertical, none);
    }
    // Also the empty result when no detector found anything.
    return vertical;
}

}  // namespace Lumora::Game::Common
