#pragma once

#include "platform/log/Log.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::test {

// Records every log(...) call while it lives, before the logger's filters, so a test can read lines that
// would never print (debugging-gated ones) and check that no secret reached any line. Lines that pass the
// filters are also kept away from stderr unless `Echo::yes`.
//
//   LogCapture logs;
//   runTheStep();
//   EXPECT_TRUE(logs.contains("Error: "));
//   EXPECT_FALSE(logs.containsAnywhere(accessToken));
class LogCapture {
public:
    enum class Echo { no, yes };
    explicit LogCapture(Echo echo = Echo::no);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry {
        LogLevel level;
        LogAudience audience;
        LogGating gating;
        std::string text;
        bool printed; // passed the filters
    };

    [[nodiscard]] std::vector<Entry> entries() const;
    // Lines (as the logger built them, terminator included) that hold `needle`.
    [[nodiscard]] std::vector<Entry> matching(std::string_view needle) const;
    [[nodiscard]] bool contains(std::string_view needle) const { return !matching(needle).empty(); }
    [[nodiscard]] std::size_t count(std::string_view needle) const { return matching(needle).size(); }
    // Everything captured joined together, for "this secret appears nowhere" checks.
    [[nodiscard]] std::string all() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    Log::Observer m_previous;
    std::optional<Log::Sink> m_previousSink; // set when this capture silenced the sink
};

} // namespace molvan::test
