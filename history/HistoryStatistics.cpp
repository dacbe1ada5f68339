#include "HistoryStatistics.h"

#include <algorithm>
#include <map>
#include <utility>

std::optional<int> SizeStatistics::TourShareTenths() const {
    if (games == 0)
        return std::nullopt;
    return int(std::int64_t(tours) * 1000 / games);
}

std::optional<int> SizeStatistics::BestCoveredTenths() const {
    if (games == 0 || Cells() <= 0)
        return std::nullopt;
    return int(std::int64_t(bestCovered) * 1000 / Cells());
}

namespace {
struct Tally {
    SizeStatistics s;
    std::vector<int> tourSeconds;
};
} // namespace

std::vector<SizeStatistics> ComputeStatistics(const std::vector<GameRecord>& history, int w,
                                              int h) {
    std::map<std::pair<int, int>, Tally> bySize;
    for (const GameRecord& r : history) {
        Tally& t = bySize[{r.Width(), r.Height()}];
        SizeStatistics& s = t.s;
        s.width = r.Width();
        s.height = r.Height();
        if (!r.Ended()) {
            ++s.left;
            continue;
        }
        const bool tour = r.outcome == GameRecord::Outcome::Tour;
        if (r.GetAids().Any()) {
            ++s.aidedGames;
            s.aidedTours += tour;
            continue;
        }
        ++s.games;
        s.bestCovered = std::max(s.bestCovered, r.Steps());
        if (tour) {
            ++s.tours;
            t.tourSeconds.push_back(r.seconds);
            s.bestTourSeconds = std::min(s.bestTourSeconds.value_or(r.seconds), r.seconds);
            s.longestRun = std::max(s.longestRun, ++s.currentRun);
        } else {
            s.currentRun = 0;
        }
    }

    std::vector<SizeStatistics> out;
    out.reserve(bySize.size());
    for (auto& [size, t] : bySize) {
        auto& v = t.tourSeconds;
        if (!v.empty()) {
            const std::size_t mid = v.size() / 2;
            std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(mid), v.end());
            const int upper = v[mid];
            if (v.size() % 2 == 1) {
                t.s.medianTourSeconds = upper;
            } else {
                const int lower = *std::max_element(v.begin(), v.begin() + std::ptrdiff_t(mid));
                t.s.medianTourSeconds = (double(lower) + double(upper)) / 2;
            }
        }
        out.push_back(t.s);
    }
    const auto current = std::find_if(out.begin(), out.end(), [&](const SizeStatistics& s) {
        return s.width == w && s.height == h;
    });
    if (current != out.end())
        std::rotate(out.begin(), current, current + 1);
    return out;
}
