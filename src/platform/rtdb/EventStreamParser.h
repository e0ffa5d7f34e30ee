#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::rtdb {

// One dispatched server-sent event.
struct StreamEvent {
    std::string name; // "message" when the stream named none
    std::string data; // data lines joined with "\n"

    friend bool operator==(const StreamEvent&, const StreamEvent&) = default;
};

// Splits a text/event-stream body into events, whatever the network chunking: lines end in LF, CRLF or
// CR (a CR at the end of one chunk and an LF at the start of the next are one line end); "event:" and
// "data:" fields, one space after the colon dropped; ":" comments and unknown fields ignored; a blank
// line dispatches. An event or a line longer than the limit fails the stream rather than growing
// without bound.
//
//   EventStreamParser parser;
//   for (const StreamEvent& e : parser.feed(chunk)) handle(e);
//   if (parser.failed()) dropStream();
class EventStreamParser {
public:
    explicit EventStreamParser(std::size_t maxEventBytes = 8 * 1024 * 1024)
        : m_maxEventBytes(maxEventBytes)
    {
    }

    [[nodiscard]] std::vector<StreamEvent> feed(std::string_view chunk);
    [[nodiscard]] bool failed() const { return m_failed; }

private:
    void line(std::string_view text, std::vector<StreamEvent>& out);

    std::size_t m_maxEventBytes;
    std::string m_line;
    std::string m_event;
    std::string m_data;
    bool m_hasData = false;
    bool m_lastWasCR = false;
    bool m_failed = false;
};

} // namespace molvan::rtdb
