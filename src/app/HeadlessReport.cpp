/*
 * Gathers the figures of a headless run as rows and turns them into a CSV table and an SVG chart.
 * The runner calls sample() while the game plays, which appends a row, and write() at the end,
 * which builds both texts from the same rows and saves them. The chart code first chooses round
 * axis steps that cover the data, then maps seconds and waves to pixels, and draws the grid, the
 * two curves and the legend in that order, so that later shapes lie on top. Rows must be added in
 * order of time, because the last one sets the length of the time axis.
 */
#include "app/HeadlessReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "combat/TowerManager.h"
#include "core/GameManager.h"
#include "core/Tower.h"

namespace hr {

// The game manager must exist. Without a tower manager the two hero columns stay 0.
void HeadlessReport::sample(double simulatedSeconds) {
    const GameManager& g = *GameManager::Instance;
    ReportRow row{simulatedSeconds, g.onWaveNum, g.statHighestWave, g.resGold, 0, 0};
    if (const TowerManager* towers = TowerManager::Instance) {
        row.heroes = towers->numActiveTowers;
        // A place number of 0 means the hero stands on no slot, so its level is left out of the
        // sum.
        for (const Tower* hero : towers->listTowers)
            if (hero->onPlaceNum != 0) row.heroLevels += hero->level;
    }
    rows_.push_back(row);
}

std::vector<std::string> RewardsTaken::summaryLines() const {
    std::vector<std::string> lines;
    char line[200];
    std::snprintf(line, sizeof line, "offline gold: collected %d times, %lld gold", offlineGoldCollected,
                  static_cast<long long>(offlineGold));
    lines.emplace_back(line);
    // The words fix the meaning of each reward number: index 0 is double damage and index 5 double
    // speed. The text must fit the 200 characters of `line`, or snprintf cuts its end.
    std::snprintf(line, sizeof line,
                  "video-ad offers: %d opened, %d taken (double damage %d, double gold %d, gold %d, blueprints %d, "
                  "gems %d, double speed %d), %d asked for a video no host played",
                  videoOffers, videoOffersTaken, videoRewards[0], videoRewards[1], videoRewards[2], videoRewards[3],
                  videoRewards[4], videoRewards[5], videoOffersUnanswered);
    lines.emplace_back(line);
    return lines;
}

std::string HeadlessReport::csv() const {
    std::ostringstream out;
    // The header names must stay in the order of the values printed for each row below.
    out << "simulated_seconds,wave,highest_wave,gold,heroes,hero_levels\n";
    for (const ReportRow& r : rows_) {
        char line[160];
        std::snprintf(line, sizeof line, "%.1f,%d,%d,%d,%d,%d\n", r.simulatedSeconds, r.wave, r.highestWave, r.gold,
                      r.heroes, r.heroLevels);
        out << line;
    }
    return out.str();
}

namespace {

// A round step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts` pieces.
double niceStep(double span, int parts) {
    // The logarithm below needs a positive number, so an empty span gets a step of 1.
    if (span <= 0) return 1;
    double raw = span / parts;
    // The power of ten just at or below the raw step. For a span of 30 in 8 parts the raw step is
    // 3.75 and the power 1, so 1 and 2 are too small and 5 is returned.
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) return m * power;
    // Reached when the raw step lies above 5 times the power: 7.8 gives 10.
    return 10 * power;
}

// %g drops trailing zeros, so the labels read 0.2 or 10 and not 0.200000.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The title goes into the SVG as text, where a bare & or < would break the markup.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string HeadlessReport::waveChartSvg(const std::string& title) const {
    constexpr double width = 960, height = 540;
    constexpr double left = 70, right = 24, top = 48, bottom = 56;
    // This leaves a plot of 866 by 436 pixels inside the margins.
    const double plotW = width - left - right, plotH = height - top - bottom;

    double lastSecond = rows_.empty() ? 0 : rows_.back().simulatedSeconds;
    // Starting at 1 keeps the wave axis from having no height when there are no rows or just wave
    // 0.
    int maxWave = 1;
    for (const ReportRow& r : rows_) maxWave = std::max({maxWave, r.wave, r.highestWave});
    // Hours for a long run, minutes for a short one.
    const bool hours = lastSecond > 2 * 3600;
    const double unit = hours ? 3600 : 60;
    // A run of 1800 seconds is 30 minutes, which gives steps of 5 and an axis ending at 30. Runs
    // shorter than one unit are treated as one unit when the step is chosen.
    const double xStep = niceStep(std::max(lastSecond / unit, 1.0), 8);
    // Rounds the end up to a whole step. A run of no length would end at 0 and make x() divide by
    // zero, so one step is the least.
    const double xMax = std::max(xStep, std::ceil(lastSecond / unit / xStep) * xStep);
    const double yStep = niceStep(maxWave, 6);
    // A highest wave of 47 gives steps of 10 and an axis ending at 50.
    const double yMax = std::ceil(maxWave / yStep) * yStep;
    auto x = [&](double seconds) { return left + plotW * (seconds / unit) / xMax; };
    // SVG counts y downwards, so the wave is turned over: wave 0 lies at 484 and yMax at 48.
    auto y = [&](double wave) { return top + plotH * (1 - wave / yMax); };

    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" font-family=\"sans-serif\" font-size=\"13\">\n";
    svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg << "<text x=\"" << width / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"17\">" << escapeXml(title)
        << "</text>\n";
    // Grid lines with their values.
    for (double v = 0; v <= xMax + xStep / 2; v += xStep) {
        // The loop bound reaches half a step past the end, because adding the step again and again
        // can overshoot slightly and would otherwise lose the last line.
        double px = left + plotW * v / xMax;
        svg << "<line x1=\"" << px << "\" y1=\"" << top << "\" x2=\"" << px << "\" y2=\"" << top + plotH
            << "\" stroke=\"#e3e3e3\"/>\n";
        svg << "<text x=\"" << px << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">" << number(v)
            << "</text>\n";
    }
    for (double v = 0; v <= yMax + yStep / 2; v += yStep) {
        double py = y(v);
        svg << "<line x1=\"" << left << "\" y1=\"" << py << "\" x2=\"" << left + plotW << "\" y2=\"" << py
            << "\" stroke=\"#e3e3e3\"/>\n";
        svg << "<text x=\"" << left - 8 << "\" y=\"" << py + 4 << "\" text-anchor=\"end\">" << number(v)
            << "</text>\n";
    }
    svg << "<rect x=\"" << left << "\" y=\"" << top << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#777777\"/>\n";
    svg << "<text x=\"" << left + plotW / 2 << "\" y=\"" << height - 14 << "\" text-anchor=\"middle\">simulated time ("
        << (hours ? "hours" : "minutes") << ")</text>\n";
    svg << "<text transform=\"translate(20 " << top + plotH / 2 << ") rotate(-90)\" text-anchor=\"middle\">wave</text>\n";

    // Both curves share the rows and the scales; `waveOf` picks which wave to plot and `extra`
    // adds stroke attributes. Without rows the list of points is empty.
    auto polyline = [&](auto waveOf, const char* colour, const char* extra) {
        svg << "<polyline fill=\"none\" stroke=\"" << colour << "\"" << extra << " points=\"";
        for (const ReportRow& r : rows_) svg << x(r.simulatedSeconds) << ',' << y(waveOf(r)) << ' ';
        svg << "\"/>\n";
    };
    // The wave played falls back after a defeat; the highest wave is drawn over it.
    polyline([](const ReportRow& r) { return r.wave; }, "#2b5fb8", " stroke-width=\"1\" stroke-opacity=\"0.6\"");
    polyline([](const ReportRow& r) { return r.highestWave; }, "#e08a1e", " stroke-width=\"2.5\"");
    // Legend.
    const double lx = left + 16, ly = top + 18;
    svg << "<line x1=\"" << lx << "\" y1=\"" << ly << "\" x2=\"" << lx + 28 << "\" y2=\"" << ly
        << "\" stroke=\"#2b5fb8\" stroke-width=\"2\"/><text x=\"" << lx + 36 << "\" y=\"" << ly + 4
        << "\">wave played</text>\n";
    svg << "<line x1=\"" << lx << "\" y1=\"" << ly + 20 << "\" x2=\"" << lx + 28 << "\" y2=\"" << ly + 20
        << "\" stroke=\"#e08a1e\" stroke-width=\"2.5\"/><text x=\"" << lx + 36 << "\" y=\""
        << ly + 24 << "\">highest wave</text>\n";
    svg << "</svg>\n";
    return svg.str();
}

bool HeadlessReport::write(const std::filesystem::path& dir, const std::string& title, std::string& error) const {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested, not the returned bool, which is also false when the folder was
    // there already.
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // Both texts are built before the first file is opened. If the second file fails, the first
    // one stays on disk.
    for (const auto& [name, text] : {std::pair{"run.csv", csv()}, std::pair{"waves.svg", waveChartSvg(title)}}) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing first flushes the buffer, so a full disk shows in the test that follows.
        out.close();
        if (!out) {
            error = "cannot write " + (dir / name).string();
            return false;
        }
    }
    return true;
}

}  // namespace hr
