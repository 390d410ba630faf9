// The balance report of a headless run: its rows, its CSV and its chart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "app/HeadlessReport.h"
#include "app/HeadlessRunner.h"
#include "platform/scene/Scene.h"

namespace hr {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The points of the chart's polyline drawn in `colour`.
std::vector<std::pair<double, double>> chartPoints(const std::string& svg, const std::string& colour) {
    // The pattern needs stroke to stand before points inside the tag, and takes the colour as
    // regex text, unescaped.
    std::smatch m;
    std::regex line("<polyline[^>]*stroke=\"" + colour + "\"[^>]*points=\"([^\"]*)\"");
    std::vector<std::pair<double, double>> points;
    // An unmatched colour gives an empty list, which the callers' size assertions catch before any
    // point is indexed.
    if (!std::regex_search(svg, m, line)) return points;
    std::stringstream in(m[1].str());
    double x = 0, y = 0;
    // Swallows the comma inside each "x,y" pair; >> skips the spaces between pairs, and the loop
    // ends at the first pair that doesn't parse.
    char comma = 0;
    while (in >> x >> comma >> y) points.emplace_back(x, y);
    return points;
}

TEST(HeadlessReport, ARunIsSampledAtItsStartEveryWaveEveryMinuteAndItsEnd) {
    auto scene = makeHeadlessGame(3);
    HeadlessReport report;
    HeadlessOptions options;
    // 630 s is no whole number of minutes, so the last row can't be a minute sample that happens
    // to fall on the end.
    options.seconds = 10 * 60 + 30;
    options.report = &report;
    int waveLines = 0;
    HeadlessResult result = runHeadless(*scene, options, [&](const std::string&) { ++waveLines; });

    const auto& rows = report.rows();
    // At least one row for the start, one for each wave line and one for each of the ten full
    // minutes.
    ASSERT_GE(rows.size(), static_cast<size_t>(1 + waveLines + 10));
    EXPECT_EQ(rows.front().simulatedSeconds, 0);
    EXPECT_EQ(rows.front().wave, 1);
    EXPECT_DOUBLE_EQ(rows.back().simulatedSeconds, options.seconds);
    EXPECT_EQ(rows.back().highestWave, result.highestWave);
    EXPECT_EQ(rows.back().gold, result.gold);
    EXPECT_GE(rows.back().heroes, 1) << "the auto-player places heroes";
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(rows[i].simulatedSeconds, rows[i - 1].simulatedSeconds);
        // Only the highest wave is held to never falling; the played wave may drop after a defeat.
        EXPECT_GE(rows[i].highestWave, rows[i - 1].highestWave);
    }
    // No minute goes unsampled, so a stall shows as a flat line, not a gap.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i].simulatedSeconds - rows[i - 1].simulatedSeconds, 60.0);

    std::string csv = report.csv();
    // rfind from position 0 can match only at the very start, so this checks the header and the
    // first row's time and wave.
    EXPECT_EQ(csv.rfind("simulated_seconds,wave,highest_wave,gold,heroes,hero_levels\n0.0,1,", 0), 0u) << csv;
    // One newline for each row and one for the header, so the last row must end in a newline too.
    EXPECT_EQ(static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')), rows.size() + 1);
}

TEST(HeadlessReport, TheChartRunsFromTheLowerLeftCornerToTheHighestWaveAtTheRight) {
    HeadlessReport report;
    report.add({0, 1, 1, 0, 0, 0});
    report.add({1800, 10, 10, 50, 2, 20});
    report.add({3600, 4, 10, 80, 3, 30});  // a defeat sends the played wave back
    std::string svg = report.waveChartSvg("a <test> & run");

    auto played = chartPoints(svg, "#2b5fb8");
    auto highest = chartPoints(svg, "#e08a1e");
    ASSERT_EQ(played.size(), 3u);
    ASSERT_EQ(highest.size(), 3u);
    // The plot's corners: time 0 at the left edge, the last time at the right one, wave 10
    // (the top of a 0-10 axis) at the top edge.
    const double left = played[0].first, right = played[2].first, topY = played[1].second;
    EXPECT_LT(left, right);
    // Both lines must share one scale: the highest wave is still 10 in the last row, so its end
    // lies level with the played line's peak at 1800 s.
    EXPECT_DOUBLE_EQ(highest[2].first, right);
    EXPECT_DOUBLE_EQ(highest[2].second, topY);
    // SVG's y grows downwards, so the larger y is the lower point.
    EXPECT_GT(played[0].second, played[2].second) << "wave 1 lies below wave 4";
    EXPECT_GT(played[2].second, topY) << "wave 4 lies below wave 10";
    // The title goes into XML text, where a raw < or & would break the chart.
    EXPECT_NE(svg.find("a &lt;test&gt; &amp; run"), std::string::npos);
    EXPECT_NE(svg.find("simulated time (minutes)"), std::string::npos);
}

TEST(HeadlessReport, WritesBothFilesAndSaysWhenItCannot) {
    // The process id keeps test runs going on at the same time out of each other's directory; what
    // an earlier run left there is removed first.
    auto dir = std::filesystem::temp_directory_path() / ("hr-report-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    HeadlessReport report;
    report.add({0, 1, 1, 0, 0, 0});
    std::string error;
    // Neither the directory nor its parent exists at this point, so write has to create both.
    ASSERT_TRUE(report.write(dir / "new", "run", error)) << error;
    EXPECT_EQ(readFile(dir / "new" / "run.csv"), report.csv());
    EXPECT_EQ(readFile(dir / "new" / "waves.svg"), report.waveChartSvg("run"));

    // A regular file stands where a parent directory is needed, so write can't create the path;
    // its error must name the file in the way.
    std::ofstream(dir / "a-file") << "x";
    EXPECT_FALSE(report.write(dir / "a-file" / "below", "run", error));
    EXPECT_NE(error.find("a-file"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hr
