#include "platform/log/Log.h"

#include "platform/log/Redact.h"

#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <charconv>
#include <mutex>

namespace molvan {

namespace {

constexpr LogLevel defaultLevel = LogLevel::log;
constexpr LogAudience defaultAudience = LogAudience::firstParty;

std::atomic<LogLevel> g_level { defaultLevel };
std::atomic<LogAudience> g_audience { defaultAudience };
std::atomic<bool> g_debugging { false };

struct Seams {
    std::mutex mutex;
    Log::Sink sink;
    Log::Observer observer;
    std::atomic<bool> hasObserver { false };
};

Seams& seams()
{
    static Seams s;
    return s;
}

Q_LOGGING_CATEGORY(checkoutCategory, "molvan.checkout")

// The default sink: Qt's message handler, under the checkout's own category, so a host routes and filters
// the checkout's lines as it does every other Qt library's ("molvan.checkout.debug=false", its own
// handler). The level picks the message type; the line's own code location goes with it.
void writeToQt(const LogRecord& record)
{
    std::string_view text = record.text;
    if (text.ends_with('\n'))
        text.remove_suffix(1); // the handler ends the line itself
    const std::string file(record.location.file());
    const std::string function(record.location.function());
    const QMessageLogger logger(file.c_str(), record.location.line(), function.c_str(), checkoutCategory().categoryName());
    const QString message = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (record.level) {
    case LogLevel::error:
        logger.critical(checkoutCategory()).noquote() << message;
        break;
    case LogLevel::warn:
        logger.warning(checkoutCategory()).noquote() << message;
        break;
    case LogLevel::info:
        logger.info(checkoutCategory()).noquote() << message;
        break;
    case LogLevel::log:
    case LogLevel::trace:
        logger.debug(checkoutCategory()).noquote() << message;
        break;
    }
}

std::string_view lastPathComponent(std::string_view path)
{
    auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string_view toString(LogLevel level)
{
    switch (level) {
    case LogLevel::info: return "info";
    case LogLevel::error: return "error";
    case LogLevel::log: return "log";
    case LogLevel::warn: return "warn";
    case LogLevel::trace: return "trace";
    }
    return "log";
}

std::string_view toString(LogAudience audience)
{
    switch (audience) {
    case LogAudience::everyone: return "everyone";
    case LogAudience::thirdParty: return "thirdParty";
    case LogAudience::firstParty: return "firstParty";
    }
    return "firstParty";
}

std::string_view toString(LogGating gating)
{
    return gating == LogGating::release ? "release" : "debugging";
}

CodeLocation::CodeLocation(std::source_location where)
    : m_file(lastPathComponent(where.file_name()))
    , m_function(where.function_name())
    , m_line(static_cast<int>(where.line()))
{
}

CodeLocation::CodeLocation(std::string file, std::string function, int line)
    : m_ownedFile(std::string(lastPathComponent(file)))
    , m_ownedFunction(std::move(function))
    , m_line(line)
{
}

CodeLocation CodeLocation::here(std::source_location where)
{
    return CodeLocation(where);
}

CodeLocation CodeLocation::here(std::string function, std::source_location where)
{
    CodeLocation location(where);
    location.m_ownedFunction = std::move(function);
    return location;
}

LogItem::LogItem(const QUrl& url)
    : m_owned(redact::url(url))
    , m_view(m_owned)
{
}

std::string LogItem::formatDouble(double value)
{
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

void log(LogLevel level, std::initializer_list<LogItem> items, LogAudience audience, LogGating gating,
    std::string_view separator, std::string_view terminator, CodeLocation where)
{
    auto& s = seams();
    const bool observed = s.hasObserver.load(std::memory_order_acquire);
    const bool passing = Log::passes(level, audience, gating);
    if (!observed && !passing)
        return;

    std::string line;
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            line += separator;
        line += item.text();
        first = false;
    }
    line += terminator;

    LogRecord record { level, audience, gating, redact::text(line), std::move(where) };

    Log::Observer observer;
    Log::Sink sink;
    {
        std::lock_guard lock(s.mutex);
        if (observed)
            observer = s.observer;
        if (passing)
            sink = s.sink;
    }
    if (observer)
        observer(record);
    if (!passing)
        return;
    if (sink)
        sink(record);
    else
        writeToQt(record);
}

LogLevel Log::level() { return g_level.load(); }
void Log::setLevel(LogLevel level) { g_level.store(level); }
LogAudience Log::audience() { return g_audience.load(); }
void Log::setAudience(LogAudience audience) { g_audience.store(audience); }
bool Log::debuggingEnabled() { return g_debugging.load(); }
void Log::setDebuggingEnabled(bool enabled) { g_debugging.store(enabled); }

bool Log::passes(LogLevel level, LogAudience audience, LogGating gating)
{
    if (gating == LogGating::debugging && !debuggingEnabled())
        return false;
    if (static_cast<int>(level) > static_cast<int>(Log::level()))
        return false;
    return static_cast<int>(audience) <= static_cast<int>(Log::audience());
}

bool Log::wanted(LogLevel level, LogAudience audience, LogGating gating)
{
    return seams().hasObserver.load(std::memory_order_acquire) || passes(level, audience, gating);
}

void Log::prepare()
{
    (void)seams();
    (void)checkoutCategory();
    redact::prepare();
}

Log::Sink Log::setSink(Sink sink)
{
    auto& s = seams();
    std::lock_guard lock(s.mutex);
    auto previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

Log::Observer Log::setObserver(Observer observer)
{
    auto& s = seams();
    std::lock_guard lock(s.mutex);
    auto previous = std::move(s.observer);
    s.observer = std::move(observer);
    s.hasObserver.store(static_cast<bool>(s.observer), std::memory_order_release);
    return previous;
}

void Log::restoreDefaults()
{
    setLevel(defaultLevel);
    setAudience(defaultAudience);
    setDebuggingEnabled(false);
}

} // namespace molvan
