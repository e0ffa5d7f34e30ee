#pragma once

#include "molvan/Error.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "platform/log/Log.h"

#include <optional>
#include <string>

namespace molvan {

// The kinds of error reports and their texts. Only fatal, major-bug and network reports also record a
// tracking entry; the others are logged only.
enum class ErrorType { fatal, majorBug, minorBug, network, config, thirdParty, user, info };

[[nodiscard]] std::string_view toString(ErrorType type); // "fatal", "major bug", "minor bug", "network",
                                                        // "config", "third party", "user", "info"
[[nodiscard]] bool recordsTrackingEntry(ErrorType type);

// Error reports. None of them fails or returns anything.
//
//   TrackError::bug("Step failed", error, CodeLocation::here("makeNext(context:)"));
//   TrackError::network("HTTP code 500", &request, &response, nullptr, std::nullopt, CodeLocation::here());
class TrackError {
public:
    // A minor bug: logged at level info; no tracking entry.
    static void bug(std::optional<std::string> message, ErrorPtr error, CodeLocation where = {});
    // A configuration error: logged; with `notifyHost` the same text is reported again as "third party",
    // which the host's developers see (audience thirdParty, not gated). No event, no host call, no entry.
    static void config(std::string message, ErrorPtr error = nullptr, bool notifyHost = false,
        CodeLocation where = {});
    // A network failure: the "=== NETWORK ERROR ===" description (message, request, status, debug ID,
    // error) is logged at warn, first party, debugging; then an error entry is recorded with the request's
    // method and origin+path, the status, and the debug ID read from the response's "Molvan-Debug-Id"
    // header (the `debugId` argument is not used).
    static void network(std::optional<std::string> message, const http::HttpRequest* request,
        const http::HttpResponse* response, ErrorPtr error, std::optional<std::string> debugId = std::nullopt,
        CodeLocation where = {});
    // A user error: logged only.
    static void user(std::optional<std::string> message, ErrorPtr error = nullptr, CodeLocation where = {});
    // Fatal errors and major bugs: logged and recorded.
    static void fatal(std::optional<std::string> message, ErrorPtr error = nullptr, CodeLocation where = {});
    static void majorBug(std::optional<std::string> message, ErrorPtr error = nullptr, CodeLocation where = {});

    // The common error report every operation above ends in.
    static void report(ErrorType type, std::optional<std::string> message, ErrorPtr error, CodeLocation where,
        const http::HttpRequest* request = nullptr, const http::HttpResponse* response = nullptr);
};

} // namespace molvan
