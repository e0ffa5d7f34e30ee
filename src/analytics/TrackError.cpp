#include "analytics/TrackError.h"

#include "analytics/Analytics.h"
#include "platform/http/HttpTrace.h"

namespace molvan {

namespace {

struct Shape {
    LogLevel level;
    LogAudience audience;
    LogGating gating;
};

Shape shapeOf(ErrorType type)
{
    switch (type) {
    case ErrorType::fatal: return { LogLevel::error, LogAudience::firstParty, LogGating::release };
    case ErrorType::majorBug: return { LogLevel::error, LogAudience::firstParty, LogGating::debugging };
    case ErrorType::minorBug: return { LogLevel::info, LogAudience::firstParty, LogGating::debugging };
    case ErrorType::network: return { LogLevel::warn, LogAudience::firstParty, LogGating::debugging };
    case ErrorType::config: return { LogLevel::error, LogAudience::firstParty, LogGating::debugging };
    case ErrorType::thirdParty: return { LogLevel::error, LogAudience::thirdParty, LogGating::release };
    case ErrorType::user: return { LogLevel::log, LogAudience::firstParty, LogGating::debugging };
    case ErrorType::info: return { LogLevel::info, LogAudience::firstParty, LogGating::debugging };
    }
    return { LogLevel::log, LogAudience::firstParty, LogGating::debugging };
}

std::string messageText(const std::optional<std::string>& message, const ErrorPtr& error)
{
    std::string text = message.value_or("");
    if (error) {
        if (!text.empty())
            text += ": ";
        text += error->description();
    }
    return text;
}

std::optional<std::string> debugIdOf(const http::HttpResponse* response)
{
    return response ? response->headers.exactValue("Molvan-Debug-Id") : std::nullopt;
}

} // namespace

std::string_view toString(ErrorType type)
{
    switch (type) {
    case ErrorType::fatal: return "fatal";
    case ErrorType::majorBug: return "major bug";
    case ErrorType::minorBug: return "minor bug";
    case ErrorType::network: return "network";
    case ErrorType::config: return "config";
    case ErrorType::thirdParty: return "third party";
    case ErrorType::user: return "user";
    case ErrorType::info: return "info";
    }
    return "info";
}

bool recordsTrackingEntry(ErrorType type)
{
    return type == ErrorType::fatal || type == ErrorType::majorBug || type == ErrorType::network;
}

void TrackError::report(ErrorType type, std::optional<std::string> message, ErrorPtr error, CodeLocation where,
    const http::HttpRequest* request, const http::HttpResponse* response)
{
    const auto shape = shapeOf(type);
    const std::string text = messageText(message, error);
    if (type != ErrorType::network) // the network report writes its own description
        log(shape.level,
            { "[" + std::string(toString(type)) + "]", std::string(where.file()) + ":" + std::to_string(where.line()),
                where.function(), "-", text },
            shape.audience, shape.gating, " ", "\n", where);
    if (!recordsTrackingEntry(type))
        return;
    ErrorRequestFacts facts;
    if (request) {
        facts.method = request->method;
        facts.url = http::HttpTrace::originAndPath(request->url);
    }
    if (response)
        facts.statusCode = response->statusCode;
    facts.debugId = debugIdOf(response);
    Analytics::trackError(std::string(toString(type)),
        text.empty() ? std::nullopt : std::optional<std::string>(text), std::move(where), std::move(facts));
}

void TrackError::bug(std::optional<std::string> message, ErrorPtr error, CodeLocation where)
{
    report(ErrorType::minorBug, std::move(message), std::move(error), std::move(where));
}

void TrackError::config(std::string message, ErrorPtr error, bool notifyHost, CodeLocation where)
{
    report(ErrorType::config, message, error, where);
    if (notifyHost)
        report(ErrorType::thirdParty, std::move(message), std::move(error), std::move(where));
}

void TrackError::network(std::optional<std::string> message, const http::HttpRequest* request,
    const http::HttpResponse* response, ErrorPtr error, std::optional<std::string> /*debugId: read from response*/,
    CodeLocation where)
{
    std::string description = "=== NETWORK ERROR ===\n";
    description += "Message: " + message.value_or("nil") + "\n";
    if (request)
        description += "Request: " + request->method + " " + http::HttpTrace::safeUrl(request->url) + "\n";
    if (response)
        description += "Status: " + std::to_string(response->statusCode) + "\n";
    if (auto id = debugIdOf(response))
        description += "Debug ID: " + *id + "\n";
    description += "Error: " + (error ? error->description() : std::string("nil"));
    log(LogLevel::warn, { description }, LogAudience::firstParty, LogGating::debugging, " ", "\n", where);
    report(ErrorType::network, std::move(message), std::move(error), std::move(where), request, response);
}

void TrackError::user(std::optional<std::string> message, ErrorPtr error, CodeLocation where)
{
    report(ErrorType::user, std::move(message), std::move(error), std::move(where));
}

void TrackError::fatal(std::optional<std::string> message, ErrorPtr error, CodeLocation where)
{
    report(ErrorType::fatal, std::move(message), std::move(error), std::move(where));
}

void TrackError::majorBug(std::optional<std::string> message, ErrorPtr error, CodeLocation where)
{
    report(ErrorType::majorBug, std::move(message), std::move(error), std::move(where));
}

} // namespace molvan
