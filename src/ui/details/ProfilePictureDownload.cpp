#include "ui/details/ProfilePictureDownload.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/http/HttpPolicy.h"
#include "platform/http/HttpTransport.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"

#include <memory>

namespace molvan {

namespace {

void logLine(const std::string& text)
{
    log(LogLevel::log, {text}, LogAudience::firstParty, LogGating::debugging, " ", "\n");
}

} // namespace

void ProfilePictureDownload::asImage(const QUrl& url, Completion completion)
{
    if (auto why = http::HttpPolicy::refusalOf(url)) {
        // Refused before anything is sent: a picture address from the payload is outside input.
        logLine("Error downloading the profile pic: invalidClient");
        logLine("Profile picture not fetched: " + *why);
        return;
    }
    http::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.carriesToken = false;
    request.maxBodySize = maxBodySize;
    auto done = std::make_shared<Completion>(std::move(completion));
    http::HttpTransport::current().send(std::move(request), [done](http::HttpOutcome outcome) {
        if (outcome.error) {
            logLine("Error downloading the profile pic: invalidClient");
            return;
        }
        if (!outcome.response) {
            logLine("Couldn't get response code for some reason");
            return;
        }
        logLine("Downloaded profile pic with response code " + std::to_string(outcome.response->statusCode));
        if (!outcome.body) {
            logLine("Couldn't get image: Image is nil");
            return;
        }
        // Decoding is the slow part; it runs off the main thread and the answer comes back to it.
        auto bytes = std::make_shared<const QByteArray>(QByteArray::fromStdString(*outcome.body));
        dispatch::Queue::global(dispatch::Qos::userInitiated).async([done, bytes] {
            QImage image = imaging::decode(*bytes);
            dispatch::onMain([done, image] {
                if (*done)
                    (*done)(image.isNull() ? std::nullopt : std::optional<QImage>(image));
            }, dispatch::Turn::later);
        });
    });
}

} // namespace molvan
