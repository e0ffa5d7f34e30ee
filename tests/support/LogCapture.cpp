#include "support/LogCapture.h"

namespace molvan::test {

LogCapture::LogCapture(Echo echo)
{
    m_previous = Log::setObserver([this](const LogRecord& record) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({ record.level, record.audience, record.gating, record.text,
            Log::passes(record.level, record.audience, record.gating) });
    });
    if (echo == Echo::no)
        m_previousSink = Log::setSink([](const LogRecord&) {});
}

LogCapture::~LogCapture()
{
    Log::setObserver(std::move(m_previous));
    if (m_previousSink)
        Log::setSink(std::move(*m_previousSink));
}

std::vector<LogCapture::Entry> LogCapture::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<LogCapture::Entry> LogCapture::matching(std::string_view needle) const
{
    std::lock_guard lock(m_mutex);
    std::vector<Entry> out;
    for (const auto& e : m_entries)
        if (e.text.find(needle) != std::string::npos)
            out.push_back(e);
    return out;
}

std::string LogCapture::all() const
{
    std::lock_guard lock(m_mutex);
    std::string out;
    for (const auto& e : m_entries)
        out += e.text;
    return out;
}

void LogCapture::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace molvan::test
