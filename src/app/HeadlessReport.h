#pragma once
// The balance report of a headless run (`heroes-road --headless --report DIR`): one row of
// figures per completed wave and per simulated minute, written as run.csv, and a chart of the
// wave against simulated time, written as waves.svg. A flat stretch of the chart is where the
// auto-player stalls.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hr {

struct ReportRow {
    double simulatedSeconds = 0;
    int wave = 0;         // the wave being played
    int highestWave = 0;  // the highest wave reached so far
    int gold = 0;
    int heroes = 0;       // heroes standing on a slot
    int heroLevels = 0;   // their levels added up
};

// The offline gold and video-ad offers the auto-player took during a run, for the summary (the
// daily rewards are told as they happen, with the run's events).
struct RewardsTaken {
    int offlineGoldCollected = 0;  // times
    int64_t offlineGold = 0;
    int videoOffers = 0;            // offers opened
    int videoOffersTaken = 0;       // collected, with the skip-ads perk or a watched video
    int videoOffersUnanswered = 0;  // a video asked for that no host played
    std::array<int, 6> videoRewards{};  // collected, by reward number

    // The summary's lines about them.
    std::vector<std::string> summaryLines() const;
};

class HeadlessReport {
public:
    // Takes the game's figures at `simulatedSeconds`.
    void sample(double simulatedSeconds);
    void add(const ReportRow& row) { rows_.push_back(row); }
    const std::vector<ReportRow>& rows() const { return rows_; }

    std::string csv() const;
    // A line chart of the wave (and, dashed, the highest wave) against simulated time.
    std::string waveChartSvg(const std::string& title) const;
    // Writes run.csv and waves.svg into `dir`, creating it; false with `error` set when it cannot.
    bool write(const std::filesystem::path& dir, const std::string& title, std::string& error) const;

private:
    std::vector<ReportRow> rows_;
};

}  // namespace hr
