#include "platform/http/QtHttpTransport.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/http/HttpPolicy.h"
#include "platform/http/QtReplyMapping.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include <algorithm>
#include <unordered_map>

namespace molvan::http {

namespace {

// Qt holds at most this much of an answer before it stops reading the socket; we drain it on every
// readyRead, so a slow consumer slows the download instead of filling memory.
constexpr qint64 kReadBufferSize = 256 * 1024;

} // namespace

namespace detail {

// State of one request from start to delivery. Lives on the main thread only.
struct Transfer {
    enum class Abort { none, timedOut, bodyTooLarge, redirectRefused, cancelled };

    HttpRequest request;
    HttpTaskPtr task;
    bool streaming = false;
    HttpTransport::Completion completion;
    HttpStreamHandlers handlers;

    QPointer<QNetworkReply> reply;
    QUrl firstUrl;
    int hops = 0;
    std::string body;
    bool redirectPending = false;
    bool headDelivered = false;
    bool finished = false;
    Abort abort = Abort::none;
    std::string abortDetail;
    std::optional<HttpResponse> abortHead;

    // The scheduler the time-out runs on, held weakly: it may be replaced and destroyed mid-request.
    std::weak_ptr<platform::Scheduler> scheduler;
    platform::TimerId timer = 0;
    platform::TimePoint lastActivity;
};

} // namespace detail

using namespace detail;

class QtHttpTransport::Impl final : public std::enable_shared_from_this<Impl> {
public:
    ~Impl() { abortAll(); }

    void start(const std::shared_ptr<Transfer>& t);
    void abortAll();

private:
    QNetworkAccessManager* manager(bool own);
    void sendHop(const std::shared_ptr<Transfer>& t);
    void onMetaData(const std::shared_ptr<Transfer>& t, QNetworkReply* reply);
    void onReadyRead(const std::shared_ptr<Transfer>& t, QNetworkReply* reply);
    void onFinished(const std::shared_ptr<Transfer>& t, QNetworkReply* reply);
    bool followRedirect(const std::shared_ptr<Transfer>& t, QNetworkReply* reply);
    void abortTransfer(const std::shared_ptr<Transfer>& t, Transfer::Abort why, std::string detail);
    void fail(const std::shared_ptr<Transfer>& t, HttpErrorKind kind, std::string detail, std::optional<HttpResponse> head);
    void deliver(const std::shared_ptr<Transfer>& t, HttpOutcome outcome);
    void touch(Transfer& t);
    void armTimer(const std::shared_ptr<Transfer>& t, platform::Duration after);
    void stopTimer(Transfer& t);

    QPointer<QNetworkAccessManager> m_manager;
    // The connections of requests that keep to their own (see HttpRequest::ownConnections).
    QPointer<QNetworkAccessManager> m_ownManager;
    std::unordered_map<Transfer*, std::shared_ptr<Transfer>> m_active;
};

QNetworkAccessManager* QtHttpTransport::Impl::manager(bool own)
{
    // Each manager has a connection pool of its own.
    QPointer<QNetworkAccessManager>& manager = own ? m_ownManager : m_manager;
    if (!manager) {
        // Parented to the application so it goes down with the event loop it needs.
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager->setStrictTransportSecurityEnabled(false);
    }
    return manager;
}

void QtHttpTransport::Impl::start(const std::shared_ptr<Transfer>& t)
{
    if (t->task->isCancelled())
        return;
    m_active.emplace(t.get(), t);
    std::weak_ptr<Impl> weakSelf = weak_from_this();
    std::weak_ptr<Transfer> weakTransfer = t;
    t->task->setCancelHandler([weakSelf, weakTransfer] {
        auto self = weakSelf.lock();
        auto transfer = weakTransfer.lock();
        if (self && transfer)
            self->abortTransfer(transfer, Transfer::Abort::cancelled, {});
    });
    if (t->task->isCancelled())
        return; // the handler above has already run and dropped it

    const HttpRequest& r = t->request;
    t->firstUrl = r.url;
    if (!r.url.isValid())
        return fail(t, HttpErrorKind::invalidRequest, "the URL cannot be parsed", std::nullopt);
    if (auto why = HttpPolicy::refusalOf(r.url))
        return fail(t, HttpErrorKind::urlRefused, *why, std::nullopt);
    if (auto why = invalidityOf(r))
        return fail(t, HttpErrorKind::invalidRequest, *why, std::nullopt);

    if (r.timeout) {
        t->scheduler = platform::Scheduler::current().weak();
        touch(*t);
        armTimer(t, *r.timeout);
    }
    sendHop(t);
}

void QtHttpTransport::Impl::sendHop(const std::shared_ptr<Transfer>& t)
{
    const HttpRequest& r = t->request;
    QNetworkRequest q(r.url);
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/1.1 keeps header names as the server wrote them; HTTP/2 would fold them to lower case.
    q.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    q.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // No cache is installed, so every request goes to the network; AlwaysNetwork would add Cache-Control
    // and Pragma headers the caller did not ask for.
    q.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    q.setTransferTimeout(0); // ours is on the scheduler, so virtual time drives it in tests
#if QT_CONFIG(ssl)
    if (r.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        // Whatever the process-wide default says, this transport checks the server's certificate.
        QSslConfiguration tls = q.sslConfiguration();
        tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
        q.setSslConfiguration(tls);
    }
#endif

    // Qt keeps one value per name; fields repeated under one name travel joined, first spelling kept.
    HttpHeaders merged;
    for (const auto& [name, value] : r.headers)
        merged.add(name, value);
    for (const auto& [name, value] : merged)
        q.setRawHeader(bytes(name), bytes(value));

    const QByteArray verb = bytes(r.method);
    QNetworkAccessManager* nam = manager(t->request.ownConnections);
    QNetworkReply* reply = nullptr;
    if (r.method == "HEAD") {
        reply = nam->head(q); // no body either way, so a repeat by the stack cannot mix two answers
    } else {
        // Sent once, never again behind the caller's back (see OneShotBody), body or not.
        const QByteArray body = r.body ? bytes(*r.body) : QByteArray();
        q.setRawHeader("Content-Length", QByteArray::number(body.size()));
        q.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* device = new OneShotBody(body);
        reply = nam->sendCustomRequest(q, verb, device);
        device->setParent(reply);
    }

    t->reply = reply;
    t->redirectPending = false;
    reply->setReadBufferSize(kReadBufferSize);

    std::weak_ptr<Impl> weakSelf = weak_from_this();
    auto guard = [weakSelf, t, reply](auto member) {
        return [weakSelf, t, reply, member](auto&&...) {
            auto self = weakSelf.lock();
            if (!self || t->finished || t->reply != reply)
                return;
            ((*self).*member)(t, reply);
        };
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, guard(&Impl::onMetaData));
    QObject::connect(reply, &QNetworkReply::readyRead, reply, guard(&Impl::onReadyRead));
    QObject::connect(reply, &QNetworkReply::finished, reply, guard(&Impl::onFinished));
    auto progress = [weakSelf, t](qint64, qint64) {
        if (auto self = weakSelf.lock(); self && !t->finished)
            self->touch(*t);
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, progress);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
    // No handler for sslErrors: unanswered, the handshake fails. Certificate checks are never waived.
}

void QtHttpTransport::Impl::onMetaData(const std::shared_ptr<Transfer>& t, QNetworkReply* reply)
{
    touch(*t);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    const int code = status.toInt();
    t->redirectPending = t->request.maxRedirects > 0 && isFollowableStatus(code) && reply->hasRawHeader("Location");
    if (t->redirectPending)
        return;

    if (!t->streaming && t->request.method != "HEAD") { // a HEAD answer announces a body it does not carry
        bool ok = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && declared > static_cast<qint64>(t->request.maxBodySize)) {
            t->abortHead = headOf(reply);
            return abortTransfer(t, Transfer::Abort::bodyTooLarge,
                                 "the server announced " + std::to_string(declared) + " bytes, more than the limit of "
                                     + std::to_string(t->request.maxBodySize));
        }
        return;
    }
    if (!t->headDelivered) {
        t->headDelivered = true;
        if (t->handlers.onResponse && !t->task->isCancelled())
            t->handlers.onResponse(headOf(reply));
    }
}

void QtHttpTransport::Impl::onReadyRead(const std::shared_ptr<Transfer>& t, QNetworkReply* reply)
{
    touch(*t);
    while (!t->finished && reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(kReadBufferSize);
        if (chunk.isEmpty())
            break;
        if (t->redirectPending)
            continue; // the body of a redirect is of no use
        if (t->streaming) {
            if (!t->headDelivered)
                onMetaData(t, reply);
            if (t->finished || t->task->isCancelled())
                return;
            if (t->handlers.onChunk)
                t->handlers.onChunk(std::string_view(chunk.constData(), static_cast<std::size_t>(chunk.size())));
            continue;
        }
        if (t->body.size() + static_cast<std::size_t>(chunk.size()) > t->request.maxBodySize) {
            t->abortHead = headOf(reply);
            return abortTransfer(t, Transfer::Abort::bodyTooLarge,
                                 "more than the limit of " + std::to_string(t->request.maxBodySize) + " bytes");
        }
        t->body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }
}

void QtHttpTransport::Impl::onFinished(const std::shared_ptr<Transfer>& t, QNetworkReply* reply)
{
    // Whatever is still buffered belongs to the answer.
    if (t->abort == Transfer::Abort::none && reply->bytesAvailable() > 0)
        onReadyRead(t, reply);
    if (t->finished)
        return;
    reply->deleteLater();

    switch (t->abort) {
    case Transfer::Abort::cancelled:
        t->finished = true;
        stopTimer(*t);
        m_active.erase(t.get());
        return;
    case Transfer::Abort::timedOut:
        // A stream that went quiet had its head; the caller may want to know what it was.
        if (!t->abortHead && !t->redirectPending && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            t->abortHead = headOf(reply);
        return fail(t, HttpErrorKind::timedOut, t->abortDetail, t->abortHead);
    case Transfer::Abort::bodyTooLarge:
        return fail(t, HttpErrorKind::bodyTooLarge, t->abortDetail, t->abortHead);
    case Transfer::Abort::redirectRefused:
        return fail(t, HttpErrorKind::redirectRefused, t->abortDetail, t->abortHead);
    case Transfer::Abort::none:
        break;
    }

    const QNetworkReply::NetworkError error = reply->error();
    const bool hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error != QNetworkReply::NoError && !(hasStatus && isHttpStatusError(error))) {
        auto [kind, detail] = classify(error);
        std::optional<HttpResponse> head;
        if (hasStatus)
            head = headOf(reply);
        return fail(t, kind, detail, head);
    }
    if (t->redirectPending && followRedirect(t, reply))
        return;

    HttpOutcome outcome;
    outcome.response = headOf(reply);
    if (!t->streaming)
        outcome.body = std::move(t->body);
    deliver(t, std::move(outcome));
}

bool QtHttpTransport::Impl::followRedirect(const std::shared_ptr<Transfer>& t, QNetworkReply* reply)
{
    const QUrl from = reply->url();
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
    const QUrl to = from.resolved(location);
    if (!location.isValid() || !to.isValid()) {
        fail(t, HttpErrorKind::redirectRefused, "the redirect target cannot be parsed", headOf(reply));
        return true;
    }
    const int hop = t->hops + 1;
    if (auto why = HttpPolicy::redirectRefusal(t->firstUrl, from, to, t->request.carriesToken, hop, t->request.maxRedirects)) {
        fail(t, HttpErrorKind::redirectRefused, *why, headOf(reply));
        return true;
    }
    t->hops = hop;

    HttpRequest& r = t->request;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // 303 always, and 301/302 after a POST, turn into a GET without a body (what every browser does);
    // 307 and 308 repeat the request as it was.
    if ((status == 303 && r.method != "HEAD") || ((status == 301 || status == 302) && r.method == "POST")) {
        r.method = "GET";
        r.body.reset();
        r.headers.remove("Content-Type");
        r.headers.remove("Content-Length");
    }
    if (!HttpPolicy::sameOrigin(from, to))
        r.headers.remove("Authorization");
    r.url = to;
    touch(*t);
    sendHop(t);
    return true;
}

void QtHttpTransport::Impl::abortTransfer(const std::shared_ptr<Transfer>& t, Transfer::Abort why, std::string detail)
{
    if (t->finished)
        return;
    if (t->abort == Transfer::Abort::none) {
        t->abort = why;
        t->abortDetail = std::move(detail);
    }
    if (t->reply) {
        QNetworkReply* reply = t->reply;
        reply->abort(); // finishes the reply, which lands in onFinished
        if (!t->finished && t->reply == reply)
            onFinished(t, reply);
        return;
    }
    // Not on the wire (yet): wind it up here.
    if (why == Transfer::Abort::cancelled) {
        t->finished = true;
        stopTimer(*t);
        m_active.erase(t.get());
    }
}

void QtHttpTransport::Impl::fail(const std::shared_ptr<Transfer>& t, HttpErrorKind kind, std::string detail,
                                 std::optional<HttpResponse> head)
{
    HttpOutcome outcome;
    outcome.response = std::move(head);
    outcome.error = std::make_shared<HttpError>(kind, std::move(detail), t->request.method, t->firstUrl);
    if (t->reply)
        return deliver(t, std::move(outcome));
    // Refused before anything was sent: still never inside the call that started it.
    t->finished = true;
    stopTimer(*t);
    std::weak_ptr<Impl> weakSelf = weak_from_this();
    dispatch::onMain([weakSelf, t, outcome = std::move(outcome)]() mutable {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->m_active.erase(t.get());
        if (t->task->isCancelled())
            return;
        if (t->streaming) {
            if (t->handlers.onComplete)
                t->handlers.onComplete(std::move(outcome));
        } else if (t->completion) {
            t->completion(std::move(outcome));
        }
    }, dispatch::Turn::later);
}

void QtHttpTransport::Impl::deliver(const std::shared_ptr<Transfer>& t, HttpOutcome outcome)
{
    t->finished = true;
    stopTimer(*t);
    // Our handlers stay connected and see `finished`; a blanket disconnect() would also cut the wiring
    // Qt keeps between the reply and its network thread, leaving an aborted connection open.
    if (t->reply)
        t->reply->deleteLater();
    m_active.erase(t.get());
    if (t->task->isCancelled())
        return;
    if (!t->streaming) {
        if (auto completion = std::move(t->completion))
            completion(std::move(outcome));
        return;
    }
    if (!outcome.error && !t->headDelivered && outcome.response) {
        t->headDelivered = true;
        if (t->handlers.onResponse)
            t->handlers.onResponse(*outcome.response);
        if (t->task->isCancelled())
            return;
    }
    if (auto onComplete = std::move(t->handlers.onComplete))
        onComplete(std::move(outcome));
}

void QtHttpTransport::Impl::touch(Transfer& t)
{
    if (auto scheduler = t.scheduler.lock())
        t.lastActivity = scheduler->now();
}

void QtHttpTransport::Impl::armTimer(const std::shared_ptr<Transfer>& t, platform::Duration after)
{
    auto scheduler = t->scheduler.lock();
    if (!scheduler)
        return;
    // A remainder a clock rounds down to nothing would re-arm at the same instant for ever.
    constexpr platform::Duration floor = platform::seconds(0.001);
    std::weak_ptr<Impl> weakSelf = weak_from_this();
    std::weak_ptr<Transfer> weakTransfer = t;
    t->timer = scheduler->schedule(std::max(after, floor), [weakSelf, weakTransfer] {
        auto self = weakSelf.lock();
        auto transfer = weakTransfer.lock();
        if (!self || !transfer || transfer->finished)
            return;
        transfer->timer = 0;
        auto running = transfer->scheduler.lock();
        if (!running)
            return;
        const platform::Duration limit = *transfer->request.timeout;
        const platform::Duration idle = running->now() - transfer->lastActivity;
        if (idle < limit)
            return self->armTimer(transfer, limit - idle); // progress since: wait out the rest
        const auto ms = static_cast<long long>(limit.count() * 1000.0);
        self->abortTransfer(transfer, Transfer::Abort::timedOut, "nothing arrived for " + std::to_string(ms) + " ms");
    });
}

void QtHttpTransport::Impl::stopTimer(Transfer& t)
{
    if (t.timer != 0) {
        if (auto scheduler = t.scheduler.lock())
            scheduler->cancel(t.timer);
    }
    t.timer = 0;
}

void QtHttpTransport::Impl::abortAll()
{
    auto active = std::move(m_active);
    m_active.clear();
    for (auto& [raw, t] : active) {
        t->finished = true;
        stopTimer(*t);
        if (t->reply) {
            t->reply->abort();
            t->reply->deleteLater();
        }
    }
    if (m_manager)
        m_manager->deleteLater();
    if (m_ownManager)
        m_ownManager->deleteLater();
}

QtHttpTransport::QtHttpTransport()
    : m_impl(std::make_shared<Impl>())
{
}

QtHttpTransport::~QtHttpTransport() = default;

namespace {

// Hands the transfer to the main thread, where the network objects live; a transport gone by then
// starts nothing.
HttpTaskPtr launch(const std::weak_ptr<QtHttpTransport::Impl>& weakImpl, const std::shared_ptr<Transfer>& t)
{
    t->task = HttpTask::create();
    auto task = t->task; // read before another thread may be working on the transfer
    dispatch::onMain([weakImpl, t] {
        if (auto impl = weakImpl.lock())
            impl->start(t);
    });
    return task;
}

} // namespace

HttpTaskPtr QtHttpTransport::send(HttpRequest request, Completion completion)
{
    auto t = std::make_shared<Transfer>();
    t->request = std::move(request);
    t->completion = std::move(completion);
    return launch(m_impl, t);
}

HttpTaskPtr QtHttpTransport::stream(HttpRequest request, HttpStreamHandlers handlers)
{
    auto t = std::make_shared<Transfer>();
    t->request = std::move(request);
    t->handlers = std::move(handlers);
    t->streaming = true;
    return launch(m_impl, t);
}

} // namespace molvan::http
