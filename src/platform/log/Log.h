#pragma once

#include "molvan/Error.h"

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

    [[nodiscard]] std::string_view file() const { return m_ownedFile ? std::string_view(*m_ownedFile) : m_file; }
    [[nodiscard]] std::string_view function() const
    {
        return m_ownedFunction ? std::string_view(*m_ownedFunction) : m_function;
    }
    [[nodiscard]] int line() const { return m_line; }

    bool operator==(const CodeLocation& other) const
    {
        return file() == other.file() && function() == other.function() && m_line == other.m_line;
    }

private:
    // From a source location the texts live in the program's static storage and are not copied, so
    // passing a location along costs nothing; explicit texts are owned.
    std::string_view m_file;
    std::string_view m_function;
    std::optional<std::string> m_ownedFile;
    std::optional<std::string> m_ownedFunction;
    int m_line = 0;
};

// One item of a log line. Accepts texts, numbers, Booleans, errors, URLs and optionals of those (absent
// prints "nil"). Texts are referred to, not copied: an item lives only within the log(...) call it was
// written in, so a dropped line costs no allocation for its texts.
class LogItem {
public:
    LogItem(const char* text) : m_view(text ? std::string_view(text) : std::string_view("nil")) {}
    LogItem(const std::string& text) : m_view(text) {}
    LogItem(std::string_view text) : m_view(text) {}
    LogItem(const QString& text) : m_owned(text.toStdString()), m_view(m_owned) {}
    LogItem(const QByteArray& bytes) : m_view(bytes.constData(), static_cast<std::size_t>(bytes.size())) {}
    LogItem(const QUrl& url);
    LogItem(bool value) : m_view(value ? "true" : "false") {}
    LogItem(char c) : m_owned(1, c), m_view(m_owned) {}
    template<std::integral T>
    LogItem(T value) : m_owned(std::to_string(value)), m_view(m_owned) {}
    template<std::floating_point T>
    LogItem(T value) : m_owned(formatDouble(static_cast<double>(value))), m_view(m_owned) {}
    LogItem(const Error& error) : m_owned(error.description()), m_view(m_owned) {}
    LogItem(const ErrorPtr& error) : m_owned(error ? error->description() : "nil"), m_view(m_owned) {}
    template<typename T>
        requires std::constructible_from<LogItem, const T&>
    LogItem(const std::optional<T>& value)
        : m_owned(value ? std::string(LogItem(*value).text()) : std::string("nil"))
        , m_view(m_owned)
    {
    }

    // Items refer into themselves; they are never copied or moved out of the call.
    LogItem(const LogItem& other) : m_owned(other.m_owned), m_view(other.ownsText() ? std::string_view(m_owned) : other.m_view) {}
    LogItem& operator=(const LogItem&) = delete;

    [[nodiscard]] std::string_view text() const { return m_view; }

private:
    [[nodiscard]] bool ownsText() const { return m_view.data() == m_owned.data(); }
    [[nodiscard]] static std::string formatDouble(double value);
    std::string m_owned;
    std::string_view m_view;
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
    // Would a call with these values be printed or observed? Lets a caller skip building an expensive line.
    [[nodiscard]] static bool wanted(LogLevel level, LogAudience audience, LogGating gating);

    // Where passing lines go. Default: Qt's message handler under the logging category "molvan.checkout"
    // (errors as critical, warnings as warning, info as info, the rest as debug messages, each with its
    // code location), so hosts route and filter them like any Qt library's. nullptr puts it back.
    // Returns the previous sink (empty for the default).
    static Sink setSink(Sink sink);
    // Sees every call before filtering (tests). nullptr removes it. Returns the previous observer.
    static Observer setObserver(Observer observer);

    // Puts the level, audience and gate back to their defaults (tests).
    static void restoreDefaults();

    // Makes the logger's own statics (its seams, its category, the registry of secrets) now. An object of
    // static storage that may log from its destructor, or from a thread its destructor joins, calls this
    // before it is made: statics end in the reverse order of their making, so the logger outlives it.
    static void prepare();
};

} // namespace molvan
