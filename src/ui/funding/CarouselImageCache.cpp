#include "ui/funding/CarouselImageCache.h"

#include "analytics/TrackError.h"
#include "lifecycle/State.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/files/Files.h"
#include "platform/http/HttpTransport.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "platform/url/UrlPolicy.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace molvan {

namespace {

void warn(const QString& what, const QUrl& url)
{
    log(LogLevel::warn, {QStringLiteral("Card picture: ") + what + QStringLiteral(" (") + CarouselImageCache::printable(url)
                             + QStringLiteral("); the card keeps its default picture")},
        LogAudience::firstParty, LogGating::release);
}

QImage decodePicture(const QByteArray& bytes)
{
    return imaging::decode(bytes, CarouselImageCache::maxPicturePixels);
}

// How a look-up ended: the picture (null on any failure), and whether the cache folder now serves it.
using Fetched = std::function<void(QImage picture, bool onDisk)>;

// Off the main thread: decode, keep a copy on disk, then hand the picture to the main thread.
void decodeAndCache(QByteArray bytes, QUrl url, Fetched completion)
{
    dispatch::Queue::global(dispatch::Qos::userInitiated).async([bytes = std::move(bytes), url, completion = std::move(completion)]() mutable {
        QImage picture = decodePicture(bytes);
        const bool usable = !picture.isNull();
        const bool onDisk = usable && CarouselImageCacher::cacheImage(bytes, url);
        dispatch::onMain([picture = std::move(picture), usable, onDisk, url, completion = std::move(completion)] {
            if (!usable)
                warn(QStringLiteral("the answer is not an image, or a larger one than we decode"), url);
            completion(usable ? picture : QImage(), onDisk);
        }, dispatch::Turn::later);
    });
}

void download(const QUrl& url, Fetched completion)
{
    // Nothing of the session goes with a picture request: no token, no GraphQL header, no cookie.
    http::HttpRequest request;
    request.method = "GET";
    request.url = url;
    request.headers.set("Accept", "image/*");
    request.maxBodySize = CarouselImageCache::maxPictureBytes;
    request.maxRedirects = 3;
    http::HttpTransport::current().send(std::move(request), [url, completion = std::move(completion)](http::HttpOutcome outcome) mutable {
        if (outcome.error || !outcome.response || !outcome.body) {
            warn(QStringLiteral("download failed: ")
                    + QString::fromStdString(outcome.error ? outcome.error->description() : std::string("no answer")),
                url);
            completion(QImage(), false);
            return;
        }
        if (auto why = CarouselImageCache::refusalOfAnswer(outcome.response->statusCode,
                outcome.response->headers.value("Content-Type"), outcome.body->size())) {
            warn(*why, url);
            completion(QImage(), false);
            return;
        }
        decodeAndCache(QByteArray::fromStdString(*outcome.body), url, std::move(completion));
    });
}

} // namespace

std::optional<QString> CarouselImageCache::folder()
{
    return platform::Files::cachesDirectory({QString::fromLatin1(folderName)});
}

std::optional<QString> CarouselImageCache::fileFor(const QUrl& url)
{
    auto dir = folder();
    if (!dir)
        return std::nullopt;
    // Named by a hash of the whole address: nothing of the address itself reaches the file system.
    const QByteArray hash = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha256).toHex();
    return *dir + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".img");
}

std::optional<QString> CarouselImageCache::refusalOfAnswer(int status, const std::optional<std::string>& contentType,
    std::size_t bodySize)
{
    if (status != 200)
        return QStringLiteral("HTTP status %1").arg(status);
    const QString type = QString::fromStdString(contentType.value_or("")).trimmed().toLower();
    if (!type.startsWith(QLatin1String("image/")))
        return QStringLiteral("content type \"%1\" is not an image").arg(type.left(60));
    if (bodySize == 0)
        return QStringLiteral("empty answer");
    if (bodySize > maxPictureBytes)
        return QStringLiteral("answer of %1 bytes is larger than %2").arg(bodySize).arg(maxPictureBytes);
    return std::nullopt;
}

QString CarouselImageCache::printable(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

namespace {

// One request per picture per session. Every look-up of an address already on its way waits for that
// one (a payload fired again, a second carousel, a cell made again before the first download is on disk
// all ask for the same pictures), and what the cache folder cannot serve later in the session (a
// failed answer, a picture that could not be written) is remembered until the session ends. Main thread
// only.
struct SessionPictures {
    std::uint64_t session = 0;
    std::map<QByteArray, std::vector<CarouselImageCache::Completion>> waiting;
    std::map<QByteArray, QImage> answered;
};

SessionPictures& sessionPictures()
{
    static SessionPictures pictures;
    return pictures;
}

std::uint64_t currentSession()
{
    auto state = State::shared();
    return state ? state->sessionGeneration() : 0;
}

// The cache folder, else the network; `fetched` runs on the main thread.
void lookUp(const QUrl& url, Fetched fetched)
{
    dispatch::Queue::global(dispatch::Qos::userInitiated).async([url, fetched = std::move(fetched)]() mutable {
        if (auto file = CarouselImageCache::fileFor(url); file && QFileInfo::exists(*file)) {
            if (auto bytes = platform::Files::read(*file, qint64(CarouselImageCache::maxPictureBytes))) {
                QImage picture = decodePicture(*bytes);
                if (!picture.isNull()) {
                    dispatch::onMain([picture = std::move(picture), fetched = std::move(fetched)] { fetched(picture, true); }, dispatch::Turn::later);
                    return;
                }
            }
            // A damaged copy is dropped and fetched again.
            (void)CarouselImageRemover::removeImage(url);
        }
        dispatch::onMain([url, fetched = std::move(fetched)]() mutable { download(url, std::move(fetched)); }, dispatch::Turn::later);
    });
}

std::atomic<int> g_unanswered { 0 };

// Counts a picture as unanswered for as long as its completion lives, however it ends.
struct Unanswered {
    Unanswered() { ++g_unanswered; }
    ~Unanswered() { --g_unanswered; }
    Unanswered(const Unanswered&) = delete;
    Unanswered& operator=(const Unanswered&) = delete;
};
} // namespace

int CarouselImageCache::unanswered()
{
    return g_unanswered.load();
}

void CarouselImageCache::picture(const QUrl& url, Completion completion)
{
    if (!dispatch::isMainThread()) {
        dispatch::onMain([url, completion = std::move(completion)]() mutable { picture(url, std::move(completion)); }, dispatch::Turn::later);
        return;
    }
    completion = [inner = std::move(completion), asked = std::make_shared<Unanswered>()](QImage picture) {
        if (inner)
            inner(std::move(picture));
    };
    if (auto why = url::UrlPolicy::refusalOf(url)) {
        dispatch::onMain([url, why = *why, completion = std::move(completion)] {
            warn(QStringLiteral("refused address: ") + QString::fromStdString(why), url);
            completion(QImage());
        }, dispatch::Turn::later);
        return;
    }
    SessionPictures& book = sessionPictures();
    const std::uint64_t session = currentSession();
    if (book.session != session) {
        book.session = session;
        book.answered.clear();
    }
    const QByteArray key = url.toEncoded();
    if (const auto known = book.answered.find(key); known != book.answered.end()) {
        dispatch::onMain([picture = known->second, completion = std::move(completion)] { completion(picture); }, dispatch::Turn::later);
        return;
    }
    if (const auto pending = book.waiting.find(key); pending != book.waiting.end()) {
        pending->second.push_back(std::move(completion));
        return;
    }
    book.waiting[key].push_back(std::move(completion));
    lookUp(url, [key, session](QImage picture, bool onDisk) {
        SessionPictures& pictures = sessionPictures();
        std::vector<Completion> waiters;
        if (const auto pending = pictures.waiting.find(key); pending != pictures.waiting.end()) {
            waiters = std::move(pending->second);
            pictures.waiting.erase(pending);
        }
        // What the folder serves is read from it again; the rest is kept for the session that asked.
        if (!onDisk && pictures.session == session && currentSession() == session)
            pictures.answered[key] = picture;
        for (const Completion& waiter : waiters)
            waiter(picture);
    });
}

void CarouselImageDownloader::downloadImage(const QUrl& url)
{
    CarouselImageCache::picture(url, {});
}

bool CarouselImageCacher::cacheImage(const QByteArray& data, const QUrl& url)
{
    const auto dir = CarouselImageCache::folder();
    const auto file = CarouselImageCache::fileFor(url);
    if (!dir || !file) {
        TrackError::bug("Card picture cache: the system gives no Caches directory", makeError("no Caches directory", "File"),
            CodeLocation::here("cacheImage(with:)"));
        return false;
    }
    if (auto made = platform::Files::makeOwnerOnlyFolder(*dir); !made) {
        TrackError::bug("Card picture cache: the folder cannot be made", made.error(), CodeLocation::here("cacheImage(with:)"));
        return false;
    }
    if (auto written = platform::Files::writeOwnerOnly(*file, data); !written) {
        TrackError::bug("Card picture cache: the file cannot be written", written.error(), CodeLocation::here("cacheImage(with:)"));
        return false;
    }
    return true;
}

bool CarouselImageRetriever::retrieveImages(const QUrl& url)
{
    const auto file = CarouselImageCache::fileFor(url);
    return file && QFileInfo(*file).isFile();
}

bool CarouselImageRemover::removeImage(const QUrl& url)
{
    const auto dir = CarouselImageCache::folder();
    if (!dir)
        return false;
    const QString path = url.isLocalFile() ? url.toLocalFile() : CarouselImageCache::fileFor(url).value_or(QString());
    if (path.isEmpty() || !platform::Files::isInside(*dir, path) || !QFileInfo::exists(path))
        return false;
    return platform::Files::removeInside(*dir, path).has_value();
}

} // namespace molvan
