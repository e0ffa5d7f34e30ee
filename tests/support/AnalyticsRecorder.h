#pragma once

#include "analytics/Analytics.h"

#include <mutex>
#include <vector>

namespace molvan::test {

// Records every tracking entry, page event and log-service record the analytics take in while it lives.
// Starts from a fresh analytics state (no configuration, nothing pending) and leaves one behind.
//
//   AnalyticsRecorder recorder;
//   TrackUser::processReview(true);
//   ASSERT_EQ(recorder.entries().size(), 1u);
//   EXPECT_EQ(recorder.entries()[0].name, "process_review");
class AnalyticsRecorder {
public:
    AnalyticsRecorder();
    ~AnalyticsRecorder();
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    // Safe to read while other threads record.
    [[nodiscard]] std::vector<AnalyticsRecord> records() const;
    [[nodiscard]] std::vector<TrackingEntry> entries() const;
    [[nodiscard]] std::vector<AnalyticsVTRAEvent> pageEvents() const;
    [[nodiscard]] std::vector<LogServiceRecord> logServiceRecords() const;
    // Entries with that event name (wire text).
    [[nodiscard]] std::vector<TrackingEntry> named(std::string_view name) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<AnalyticsRecord> m_records;
    Analytics::Observer m_previous;
};

} // namespace molvan::test
