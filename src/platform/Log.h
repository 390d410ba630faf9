#pragma once
// Single-line diagnostics at two levels. Lines go to the standard error stream unless a capture
// is installed; tests install a LogCapture to read back exactly what was logged.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    // Replaces where lines go; an empty sink restores the standard error stream.
    // Returns the previous sink so that a caller can put it back.
    static Sink setSink(Sink sink);
    // Drops information lines (errors still show); headless runs use it to keep their output clean.
    static void setQuietInfo(bool quiet);
};

// Records every line while alive and restores the previous sink when it goes.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    bool containsError(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Log::Sink previous_;
};

}  // namespace hr
