#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>

namespace molvan {

// The four one-operation families of the carousel's image cache. Each member is a static operation of
// its type, so the families are concepts rather than classes with virtual functions.
template<typename T>
concept ImageDownloadable = requires(const QUrl& url) { T::downloadImage(url); };
template<typename T>
concept ImageCacheable = requires(const QByteArray& data, const QUrl& url) {
    { T::cacheImage(data, url) } -> std::same_as<bool>;
};
template<typename T>
concept ImageRetrievable = requires(const QUrl& url) {
    { T::retrieveImages(url) } -> std::same_as<bool>;
};
template<typename T>
concept ImageRemoveable = requires(const QUrl& url) {
    { T::removeImage(url) } -> std::same_as<bool>;
};

// Card pictures come from the payload, that is from outside: only https (or http to loopback) is
// fetched, with no token, cookie or GraphQL header; only a 200 answer with an image content type, at
// most maxPictureBytes long and at most maxPicturePixels large once decoded, is used. Pictures are kept
// in Caches/mlzeverovu under a hash of their address and are never read or decoded on the main thread.
//
//   CarouselImageCache::picture(url, [card](QImage picture) { if (!picture.isNull()) card->setImage(picture); });
class CarouselImageCache final {
public:
    static constexpr std::size_t maxPictureBytes = 2 * 1024 * 1024;
    static constexpr qint64 maxPicturePixels = 2048LL * 2048;
    static constexpr const char* folderName = "mlzeverovu";

    using Completion = std::function<void(QImage picture)>;

    // The picture at `url`: from the cache folder when it is there, else downloaded (and then cached).
    // The completion runs once on the main thread, never inside this call, with a null image on any
    // failure (logged with the reason); the caller keeps showing its default picture then.
    static void picture(const QUrl& url, Completion completion);
    // How many of the pictures asked for are not answered yet: their completion has neither run nor been
    // let go (a screenshot waits for none, so it shows the cards as they end up).
    [[nodiscard]] static int unanswered();

    // The cache folder (absent when the system has no Caches directory) and a picture's file in it.
    [[nodiscard]] static std::optional<QString> folder();
    [[nodiscard]] static std::optional<QString> fileFor(const QUrl& url);
    // Why a download answer is refused, or nothing when its body may be decoded.
    [[nodiscard]] static std::optional<QString> refusalOfAnswer(int status, const std::optional<std::string>& contentType,
        std::size_t bodySize);
    // The address as logged: scheme, host, port and path (no query or fragment).
    [[nodiscard]] static QString printable(const QUrl& url);
};

// Starts the fetch of a picture into the cache and returns at once.
struct CarouselImageDownloader {
    static void downloadImage(const QUrl& url);
};

// Makes sure the cache folder exists and writes the picture's bytes under the hash of its address.
// False when there is no Caches directory, the folder cannot be made or the file cannot be written
// (reported as a file error). Runs on whatever thread calls it; the cache calls it off the main thread.
struct CarouselImageCacher {
    static bool cacheImage(const QByteArray& data, const QUrl& url);
};

// Whether the picture of an address is in the cache folder.
struct CarouselImageRetriever {
    static bool retrieveImages(const QUrl& url);
};

// Removes a picture's cache file: the file kept for that address, or, for a file: URL, that file when it
// lies inside the cache folder. Nothing outside the folder is ever removed.
struct CarouselImageRemover {
    static bool removeImage(const QUrl& url);
};

static_assert(ImageDownloadable<CarouselImageDownloader>);
static_assert(ImageCacheable<CarouselImageCacher>);
static_assert(ImageRetrievable<CarouselImageRetriever>);
static_assert(ImageRemoveable<CarouselImageRemover>);

} // namespace molvan
