/*
 * Counts requests and prints the totals, with the writer's figures, as Prometheus text.
 * recordRequest() and render() take the same mutex, so a scrape sees each request wholly or not at
 * all. The counts live in this object alone and start from zero with it.
 */
#include "server/Metrics.h"

#include <sstream>

#include "server/storage/Database.h"

namespace hr::server {

void Metrics::recordRequest(std::string_view operation, int status, const char* error, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{operation, status}];
    if (error && *error) ++errors_[std::string_view(error)];
    // The first bound not below the time takes the request: 0.003 s passes 0.0005, 0.001 and 0.002
    // and lands in slot 3 (0.005). A time over 5 s ends in slot 12, the extra one past the bounds.
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    ++latency_[bucket];
    latencySum_ += seconds;
    ++latencyCount_;
}

std::string Metrics::render(const WriterStats& writer) const {
    std::ostringstream out;
    std::lock_guard lock(mutex_);
    out << "# TYPE hr_requests_total counter\n";
    for (const auto& [key, count] : requests_)
        out << "hr_requests_total{operation=\"" << key.first << "\",status=\"" << key.second << "\"} "
            << count << "\n";
    out << "# TYPE hr_errors_total counter\n";
    for (const auto& [name, count] : errors_)
        out << "hr_errors_total{error=\"" << name << "\"} " << count << "\n";
    out << "# TYPE hr_request_seconds histogram\n";
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        // Prometheus buckets are cumulative, while latency_ holds separate counts. The slot past
        // the last bound shows only in the +Inf line, through latencyCount_.
        cumulative += latency_[i];
        out << "hr_request_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << cumulative << "\n";
    }
    out << "hr_request_seconds_bucket{le=\"+Inf\"} " << latencyCount_ << "\n";
    out << "hr_request_seconds_sum " << latencySum_ << "\n";
    out << "hr_request_seconds_count " << latencyCount_ << "\n";
    out << "# TYPE hr_write_batches_total counter\nhr_write_batches_total " << writer.batches << "\n";
    out << "# TYPE hr_writes_total counter\nhr_writes_total " << writer.writes << "\n";
    out << "# TYPE hr_write_batch_failures_total counter\nhr_write_batch_failures_total "
        << writer.failedCommits << "\n";
    out << "# TYPE hr_write_queue gauge\nhr_write_queue " << writer.queued << "\n";
    return out.str();
}

}  // namespace hr::server
