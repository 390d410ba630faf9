#pragma once
// Counters and a latency histogram, shown in Prometheus' text format at /metrics.

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace hr::server {

struct WriterStats;

class Metrics {
  public:
    // The operation and the error name are kept as given, not copied: both must live as long as the
    // metrics (the operations' labels and the protocol's error names do), so that counting a call
    // allocates nothing.
    void recordRequest(std::string_view operation, int status, const char* error, double seconds);
    // The text of /metrics; the writer's figures are passed in as they are read elsewhere.
    std::string render(const WriterStats& writer) const;

  private:
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,  0.5,   1.0,  5.0};
    mutable std::mutex mutex_;
    std::map<std::pair<std::string_view, int>, uint64_t> requests_;
    std::map<std::string_view, uint64_t> errors_;
    std::array<uint64_t, kBuckets.size() + 1> latency_{};
    double latencySum_ = 0;
    uint64_t latencyCount_ = 0;
};

}  // namespace hr::server
