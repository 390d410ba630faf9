#include "platform/Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace hr {

namespace {
Log::Sink g_sink;
bool g_quietInfo = false;

// Under systemd the standard error stream is the journal's, and JOURNAL_STREAM names its device
// and inode. The journal stamps each line itself and reads its priority from a "<N>" prefix
// (3 error, 6 info), so lines there carry that instead of a level word.
bool stderrIsJournal() {
    const char* stream = std::getenv("JOURNAL_STREAM");
    unsigned long long device = 0, inode = 0;
    if (!stream || std::sscanf(stream, "%llu:%llu", &device, &inode) != 2) return false;
    struct stat st {};
    return ::fstat(STDERR_FILENO, &st) == 0 && st.st_dev == device && st.st_ino == inode;
}
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    if (g_sink) {
        g_sink(level, text);
        return;
    }
    if (level == LogLevel::Info && g_quietInfo) return;
    static const bool journal = stderrIsJournal();
    const char* prefix = journal ? (level == LogLevel::Error ? "<3>" : "<6>")
                                 : (level == LogLevel::Error ? "[error] " : "[info] ");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

Log::Sink Log::setSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void Log::setQuietInfo(bool quiet) { g_quietInfo = quiet; }

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

bool LogCapture::containsError(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace hr
