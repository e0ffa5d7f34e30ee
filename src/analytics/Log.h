#pragma once

#include "platform/error/Error.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace molvan {

// How much a line matters. A line prints when its raw value is at most the level setting (default `log`),
// so with the defaults `warn` and `trace` lines stay quiet.
enum class LogLevel { info = 0, error = 1, log = 2, warn = 3, trace = 4 };
// Who a line is meant for. A line prints when its raw value is at most the audience setting (default
// `firstParty`, which lets everything through).
enum class LogAudience { everyone = 0, thirdParty = 1, firstParty = 2 };
// `debugging` lines are developer chatter: silent unless the process-wide debugging gate is open.
enum class LogGating { release = 0, debugging = 1 };

[[nodiscard]] std::string_view toString(LogLevel level);
[[nodiscard]] std::string_view toString(LogAudience audience);
[[nodiscard]] std::string_view toString(LogGating gating);

// Where a log line, error report or tracking entry comes from: the last path component of the source file,
// a function text and the line. Call sites that want a readable function text (with argument labels) pass
// it explicitly; otherwise the compiler's function name is used.
//
//   CodeLocation::here()                                   // file, compiler's function name, line
//   CodeLocation::here("makeNext(context:)")               // same, with our own function text
class CodeLocation {
public:
    CodeLocation(std::source_location where = std::source_location::current());
    CodeLocation(std::string file, std::string function, int line);

    [[nodiscard]] static CodeLocation here(std::source_location where = std::source_location::current());
    [[nodiscard]] static CodeLocation here(std::string function,
        std::source_location where = std::source_location::current());

    [[nodiscard]] const std::string& file() const { return m_file; }
    [[nodiscard]] const std::string& function() const { return m_function; }
    [[nodiscard]] int line() const { return m_line; }

    bool operator==(const CodeLocation&) const = default;

private:
    std::string m_file;
    std::string m_function;
    int m_line = 0;
};

// One item of a log line, turned into text where the line is built. Accepts texts, numbers, Booleans,
// errors, URLs and optionals of those (absent prints "nil").
class LogItem {
public:
    LogItem(const char* text) : m_text(text ? text : "nil") {}
    LogItem(std::string text) : m_text(std::move(text)) {}
    LogItem(std::string_view text) : m_text(text) {}
    LogItem(const QString& text) : m_text(text.toStdString()) {}
    LogItem(const QByteArray& bytes) : m_text(bytes.toStdString()) {}
    LogItem(const QUrl& url);
    LogItem(bool value) : m_text(value ? "true" : "false") {}
    LogItem(char c) : m_text(1, c) {}
    template<std::integral T>
    LogItem(T value) : m_text(std::to_string(value)) {}
    template<std::floating_point T>
    LogItem(T value) : m_text(formatDouble(static_cast<double>(value))) {}
    LogItem(const Error& error) : m_text(error.description()) {}
    LogItem(const ErrorPtr& error) : m_text(error ? error->description() : "nil") {}
    template<typename T>
        requires std::constructible_from<LogItem, const T&>
    LogItem(const std::optional<T>& value) : m_text(value ? LogItem(*value).text() : "nil") {}

    [[nodiscard]] const std::string& text() const { return m_text; }

private:
    static std::string formatDouble(double value);
    std::string m_text;
};

// What the logger made of one call: the line (items joined by the separator, then the terminator, with
// secrets redacted) and its filters' inputs.
struct LogRecord {
    LogLevel level = LogLevel::log;
    LogAudience audience = LogAudience::firstParty;
    LogGating gating = LogGating::debugging;
    std::string text;
    CodeLocation location;
};

// Writes one line unless the filters drop it. Never fails, callable from any thread. The defaults are what
// almost every call site uses: audience `firstParty`, gating `debugging`, separator " ", terminator "\n".
// Every line goes through redact::text first, so a token that slipped into an item is not printed.
//
//   log(LogLevel::error, {"Error: " + error->description()}, LogAudience::firstParty, LogGating::release);
//   log(LogLevel::log, {"Polling...current checkout state: ", state});
void log(LogLevel level, std::initializer_list<LogItem> items, LogAudience audience = LogAudience::firstParty,
    LogGating gating = LogGating::debugging, std::string_view separator = " ", std::string_view terminator = "\n",
    CodeLocation where = {});

// The logger's process-wide settings and seams. The level and audience are the engine's static settings
// (the engine exposes them later as its own); like them, they survive engine resets.
class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;
    using Observer = std::function<void(const LogRecord&)>;

    [[nodiscard]] static LogLevel level();
    static void setLevel(LogLevel level);
    [[nodiscard]] static LogAudience audience();
    static void setAudience(LogAudience audience);
    // The build-wide debugging gate; closed by default, so `debugging` lines never print.
    [[nodiscard]] static bool debuggingEnabled();
    static void setDebuggingEnabled(bool enabled);

    // Would a line with these values print with the current settings?
    [[nodiscard]] static bool passes(LogLevel level, LogAudience audience, LogGating gating);

    // Where passing lines go. Default: stderr, one write per line under a lock. nullptr puts it back.
    static void setSink(Sink sink);
    // Sees every call before filtering (tests). nullptr removes it. Returns the previous observer.
    static Observer setObserver(Observer observer);

    // Puts the level, audience and gate back to their defaults (tests).
    static void restoreDefaults();
};

} // namespace molvan
