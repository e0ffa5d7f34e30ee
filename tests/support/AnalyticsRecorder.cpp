#include "support/AnalyticsRecorder.h"

namespace molvan::test {

namespace {
// The records of one kind, in the order they were made.
template<typename Kind>
std::vector<Kind> only(const std::vector<AnalyticsRecord>& records)
{
    std::vector<Kind> out;
    for (const auto& r : records)
        if (const auto* e = std::get_if<Kind>(&r))
            out.push_back(*e);
    return out;
}
} // namespace

AnalyticsRecorder::AnalyticsRecorder()
{
    Analytics::resetForTesting();
    m_previous = Analytics::setObserver([this](const AnalyticsRecord& record) {
        std::lock_guard lock(m_mutex);
        m_records.push_back(record);
    });
}

AnalyticsRecorder::~AnalyticsRecorder()
{
    Analytics::setObserver(std::move(m_previous));
    Analytics::resetForTesting();
}

std::vector<AnalyticsRecord> AnalyticsRecorder::records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

void AnalyticsRecorder::clear()
{
    std::lock_guard lock(m_mutex);
    m_records.clear();
}

std::vector<TrackingEntry> AnalyticsRecorder::entries() const
{
    return only<TrackingEntry>(records());
}

std::vector<AnalyticsVTRAEvent> AnalyticsRecorder::pageEvents() const
{
    return only<AnalyticsVTRAEvent>(records());
}

std::vector<LogServiceRecord> AnalyticsRecorder::logServiceRecords() const
{
    return only<LogServiceRecord>(records());
}

std::vector<TrackingEntry> AnalyticsRecorder::named(std::string_view name) const
{
    std::vector<TrackingEntry> out;
    for (const auto& e : entries())
        if (e.name == name)
            out.push_back(e);
    return out;
}

} // namespace molvan::test
