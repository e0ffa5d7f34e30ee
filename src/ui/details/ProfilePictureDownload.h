#pragma once

#include <QImage>
#include <QUrl>

#include <cstddef>
#include <functional>
#include <optional>

namespace molvan {

// Downloads the buyer's profile picture: one plain GET over the HTTP layer with no token and no header
// of the GraphQL client, https (or http to loopback) only, the body capped, the image decoded off the
// main thread under the pixel limit. Each outcome leaves one debugging-gated log line:
//   "Error downloading the profile pic: invalidClient"         the transfer failed or the URL was refused
//   "Downloaded profile pic with response code <status>"      an answer came, any status
//   "Couldn't get image: Image is nil"                        an answer without a body
//   "Couldn't get response code for some reason"              nothing that is an HTTP answer
// The completion runs on the main thread, at most once, and only when an answer brought a body; its
// image is absent when the body is no image (an error page, a truncated or oversized picture).
//
//   ProfilePictureDownload::asImage(*buyer.imageURL(), [](std::optional<QImage> picture) { ... });
class ProfilePictureDownload final {
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    // Larger bodies are refused while they arrive (a profile picture is a few hundred kilobytes).
    static constexpr std::size_t maxBodySize = 4 * 1024 * 1024;

    static void asImage(const QUrl& url, Completion completion);
};

} // namespace molvan
