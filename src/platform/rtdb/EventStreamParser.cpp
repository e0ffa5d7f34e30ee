#include "platform/rtdb/EventStreamParser.h"

namespace molvan::rtdb {

std::vector<StreamEvent> EventStreamParser::feed(std::string_view chunk)
{
    std::vector<StreamEvent> out;
    for (char c : chunk) {
        if (m_failed)
            break;
        if (c == '\n' && m_lastWasCR) {
            m_lastWasCR = false; // the LF of a CRLF split across chunks or not
            continue;
        }
        m_lastWasCR = (c == '\r');
        if (c == '\r' || c == '\n') {
            line(m_line, out);
            m_line.clear();
            continue;
        }
        m_line += c;
        if (m_line.size() + m_data.size() > m_maxEventBytes)
            m_failed = true;
    }
    if (m_failed) {
        m_line.clear();
        m_data.clear();
    }
    return out;
}

void EventStreamParser::line(std::string_view text, std::vector<StreamEvent>& out)
{
    if (text.empty()) {
        if (m_hasData || !m_event.empty())
            out.push_back({m_event.empty() ? std::string("message") : m_event, m_data});
        m_event.clear();
        m_data.clear();
        m_hasData = false;
        return;
    }
    if (text.front() == ':')
        return;
    std::string_view field = text;
    std::string_view value;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        field = text.substr(0, colon);
        value = text.substr(colon + 1);
        if (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
    }
    if (field == "event") {
        m_event = std::string(value);
    } else if (field == "data") {
        if (m_hasData)
            m_data += '\n';
        m_data += value;
        m_hasData = true;
    }
}

} // namespace molvan::rtdb
