#include "support/AnalyticsRecorder.h"

namespace molvan::test {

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
    std::vector<TrackingEntry> out;
    for (const auto& r : records())
        if (const auto* e = std::get_if<TrackingEntry>(&r))
            out.push_back(*e);
    return out;
}

std::vector<AnalyticsVTRAEvent> AnalyticsRecorder::pageEvents() const
{
    std::vector<AnalyticsVTRAEvent> out;
    for (const auto& r : records())
        if (const auto* e = std::get_if<AnalyticsVTRAEvent>(&r))
            out.push_back(*e);
    return out;
}

std::vector<LogServiceRecord> AnalyticsRecorder::logServiceRecords() const
{
    std::vector<LogServiceRecord> out;
    for (const auto& r : records())
        if (const auto* e = std::get_if<LogServiceRecord>(&r))
            out.push_back(*e);
    return out;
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
