#include "analytics/AnalyticsUploader.h"

#include "platform/files/Files.h"
#include "platform/http/HttpTrace.h"
#include "platform/http/HttpTransport.h"
#include "platform/log/Log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

namespace molvan {

namespace {

constexpr qint64 maxBatchFileSize = 8 * 1024 * 1024;
constexpr std::size_t maxSetAside = 20;

void note(LogLevel level, std::initializer_list<LogItem> items)
{
    // Upload trouble is logged, never tracked: a tracked failure would ride in the next batch and fail again.
    log(level, items, LogAudience::firstParty, LogGating::debugging);
}

} // namespace

// One thread that does the uploader's file work in the order it was asked for. It is started with a piece of
// work, ends after a while without any (an idle host keeps no thread of the checkout's), and is stopped,
// after finishing what was asked, when the uploader goes.
class AnalyticsUploader::DiskThread {
public:
    ~DiskThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void post(std::function<void()> work)
    {
        {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
            if (!m_running) {
                if (m_thread.joinable())
                    m_thread.join(); // it has left its loop: ended for want of work
                m_running = true;
                m_thread = std::thread([this] { run(); });
            }
        }
        m_wake.notify_one();
    }

    // Someone waiting lifts a pause until the work is done.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_wake.notify_all();
        m_idle.wait(lock, [this] { return m_work.empty() && !m_busy; });
        --m_waiting;
    }

    void pause(bool paused)
    {
        {
            std::lock_guard lock(m_mutex);
            m_paused = paused;
        }
        m_wake.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // Stopping finishes the work asked for, paused or not: a batch asked to be written is written.
            const bool woken = m_wake.wait_for(lock, idleEnd,
                [this] { return m_stopping || ((!m_paused || m_waiting) && !m_work.empty()); });
            if (m_work.empty() || !woken) {
                if (!m_work.empty() && m_paused)
                    continue; // held back by a test, not idle
                m_running = false;
                return;
            }
            auto work = std::move(m_work.front());
            m_work.pop_front();
            m_busy = true;
            lock.unlock();
            work();
            lock.lock();
            m_busy = false;
            if (m_work.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_work;
    static constexpr std::chrono::seconds idleEnd { 2 };

    bool m_running = false;
    bool m_busy = false;
    bool m_paused = false;
    int m_waiting = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

AnalyticsUploader::AnalyticsUploader()
    : m_diskThread(std::make_unique<DiskThread>())
{
    // The shared uploader is a static whose disk thread may still log a failed write while the process
    // exits. The logger's statics, made before the uploader is complete, end after it.
    Log::prepare();
}

AnalyticsUploader::~AnalyticsUploader() = default;

void AnalyticsUploader::waitForDisk()
{
    m_diskThread->wait();
}

void AnalyticsUploader::pauseDiskForTesting(bool paused)
{
    m_diskThread->pause(paused);
}

AnalyticsUploader& AnalyticsUploader::shared()
{
    static AnalyticsUploader uploader;
    return uploader;
}

QString AnalyticsUploader::serverTag(const QUrl& server)
{
    const QByteArray url = server.adjusted(QUrl::StripTrailingSlash).toString(QUrl::FullyEncoded).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(url, QCryptographicHash::Sha256).toHex().left(16));
}

const QString& AnalyticsUploader::tagOf(const QUrl& server)
{
    // Every batch and every configuration of a session asks for the same server's tag: hashed once.
    if (server != m_lastServer || m_lastServerTag.isEmpty()) {
        m_lastServer = server;
        m_lastServerTag = serverTag(server);
    }
    return m_lastServerTag;
}

QString AnalyticsUploader::newFileName(const QUrl& server)
{
    const auto ms = static_cast<long long>(QDateTime::currentMSecsSinceEpoch());
    const auto random = QRandomGenerator::global()->generate();
    // One formatting pass: four QString::arg calls cost each batch more than the rest of its name.
    char head[64];
    const int length = std::snprintf(head, sizeof head, "%016lld-%06u-%08x-", ms,
        static_cast<unsigned>(++m_sequence % 1000000), static_cast<unsigned>(random));
    QString name = QString::fromLatin1(head, length);
    name += tagOf(server);
    name += QLatin1String(".json");
    return name;
}

void AnalyticsUploader::enqueue(std::string body, const Target& target)
{
    if (!target.server.isValid() || target.server.isEmpty()) {
        note(LogLevel::warn, { "Analytics: no server for a batch; not kept" });
        return;
    }
    // A configuration's batches share its server's tag and its agent: worked out once, not per batch.
    if (!m_lastUserAgent || *m_lastUserAgent != target.userAgent)
        m_lastUserAgent = std::make_shared<const std::string>(target.userAgent);
    Item item;
    item.server = target.server;
    item.userAgent = m_lastUserAgent;
    item.body = std::make_shared<const std::string>(std::move(body));
    if (target.folder) {
        // A batch lost to a power cut is a batch of analytics; waiting for the disk here held up the page it
        // was recorded for (a few milliseconds, tens on a busy disk), and so did writing it at all: the disk
        // thread writes it while it is sent from memory. A damaged file is set aside.
        const QString folder = *target.folder;
        const QString path = folder + QLatin1Char('/') + newFileName(target.server);
        item.file = path;
        item.disk = std::make_shared<std::atomic<Disk>>(Disk::pending);
        m_diskThread->post([this, folder, path, body = item.body, disk = item.disk] {
            writeBatch(folder, path, *body, *disk);
        });
        // After a failed upload the older batches wait on disk for the next configuration; a newer file
        // waits with them, so the server still gets the records in the order they were made. Whether it is
        // on disk decides it, so this (rare) case waits for the write.
        if (m_stalled) {
            m_diskThread->wait();
            if (item.disk->load() == Disk::written)
                return;
            item.file.reset();
        }
    }
    m_queue.push_back(std::move(item));
    while (m_queue.size() > maxBatches) {
        auto oldest = m_queue.begin();
        if (m_sending)
            ++oldest; // never the batch in flight
        if (oldest == m_queue.end())
            break;
        if (oldest->file) {
            m_diskThread->post([file = *oldest->file] {
                (void)platform::Files::removeInside(QFileInfo(file).path(), file);
            });
        }
        m_queue.erase(oldest);
        note(LogLevel::warn, { "Analytics: too many batches waiting, dropped the oldest" });
    }
    pump();
}

void AnalyticsUploader::writeBatch(const QString& folder, const QString& path, const std::string& body,
    std::atomic<Disk>& disk)
{
    auto made = platform::Files::makeOwnerOnlyFolder(folder);
    if (!made) {
        disk.store(Disk::failed);
        note(LogLevel::error, { "Analytics: cannot make cache folder:", made.error() });
        return;
    }
    auto written = platform::Files::writeOwnerOnly(path,
        QByteArray::fromRawData(body.data(), qsizetype(body.size())), platform::Files::Durability::inSystem);
    if (!written) {
        disk.store(Disk::failed);
        note(LogLevel::error, { "Analytics: cannot cache batch:", written.error() });
        return;
    }
    disk.store(Disk::written);
    // The folder is listed again only when it may hold more than it keeps: it also holds the batches of
    // servers no later configuration asks for, and listing it on every batch made each page change pay for
    // all of them.
    auto known = m_filesAtMost.find(folder);
    if (known == m_filesAtMost.end() || ++known->second > maxBatches)
        trimFolder(folder);
}

void AnalyticsUploader::resendCached(const Target& target)
{
    m_stalled = false;
    if (target.folder && target.server.isValid() && !target.server.isEmpty()
        && m_lookedIn.insert({ *target.folder, tagOf(target.server) }).second) {
        const QString pattern = QStringLiteral("*-") + tagOf(target.server) + QStringLiteral(".json");
        for (const auto& file : platform::Files::listFiles(*target.folder, pattern)) {
            if (isQueued(file))
                continue;
            if (isDelivered(file)) {
                (void)platform::Files::removeInside(*target.folder, file);
                continue;
            }
            // Cached files are older than anything made since they were queued: keep name order among
            // them, ahead of memory-only batches made later.
            auto pos = m_queue.begin();
            if (m_sending && pos != m_queue.end())
                ++pos; // never ahead of the batch in flight
            while (pos != m_queue.end() && pos->file && *pos->file < file)
                ++pos;
            m_queue.insert(pos, Item { file, {}, target.server,
                std::make_shared<const std::string>(target.userAgent), {} });
        }
    }
    pump();
}

bool AnalyticsUploader::isDelivered(const QString& file) const
{
    std::lock_guard lock(m_shared);
    return m_delivered.contains(file);
}

bool AnalyticsUploader::isQueued(const QString& file) const
{
    for (const auto& item : m_queue)
        if (item.file && *item.file == file)
            return true;
    return false;
}

void AnalyticsUploader::pump()
{
    while (!m_sending && !m_queue.empty()) {
        Item& item = m_queue.front();
        std::string body;
        if (item.body) {
            // A written file that is gone was removed meanwhile: trimmed, or sent by another process of the
            // same app. One still being written, or whose write failed, goes from memory.
            if (item.file && item.disk->load() == Disk::written && !QFileInfo::exists(*item.file)) {
                m_queue.pop_front();
                continue;
            }
            body = *item.body;
        } else if (item.file) {
            auto bytes = platform::Files::read(*item.file, maxBatchFileSize);
            if (!bytes) {
                if (!QFileInfo::exists(*item.file)) {
                    m_queue.pop_front(); // removed meanwhile (another process of the same app sent it)
                    continue;
                }
                setAside(*item.file, bytes.error()->description());
                m_queue.pop_front();
                continue;
            }
            auto parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                setAside(*item.file, "not a JSON object");
                m_queue.pop_front();
                continue;
            }
            body = bytes->toStdString();
        }

        http::HttpRequest request;
        request.method = "POST";
        request.url = item.server;
        request.headers = {
            { "Content-Type", "application/json" },
            { "Accept", "application/json" },
            { "User-Agent", *item.userAgent },
        };
        request.body = std::move(body);
        request.ownConnections = true;
        if (item.file) {
            std::lock_guard lock(m_shared);
            m_inFlight = item.file;
        }
        m_sending = true;
        const auto generation = m_generation;
        http::HttpTransport::current().send(std::move(request), [this, generation](http::HttpOutcome outcome) {
            if (outcome.error)
                return onAnswer(generation, false, outcome.error->description());
            if (!outcome.response)
                return onAnswer(generation, false, "no response");
            if (!outcome.response->isSuccess())
                return onAnswer(generation, false, "HTTP code " + std::to_string(outcome.response->statusCode));
            onAnswer(generation, true, {});
        });
    }
}

void AnalyticsUploader::onAnswer(std::uint64_t generation, bool delivered, const std::string& failure)
{
    if (generation != m_generation)
        return;
    m_sending = false;
    {
        std::lock_guard lock(m_shared);
        m_inFlight.reset();
    }
    if (m_queue.empty())
        return;
    if (delivered) {
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        if (item.file) {
            // Marked delivered at once, so a listing of the folder before the disk thread removes it does
            // not send it again; the removal comes after its write.
            {
                std::lock_guard lock(m_shared);
                m_delivered.insert(*item.file);
            }
            m_diskThread->post([this, file = *item.file, disk = item.disk] {
                removeDelivered(file, disk && disk->load() == Disk::written);
            });
        }
        pump();
        return;
    }
    note(LogLevel::warn, { "Analytics: upload to", http::HttpTrace::originAndPath(m_queue.front().server), "failed:", failure });
    // The endpoint is down or refusing: stop here. Cached files wait on disk for the next configuration,
    // which looks for them again; memory-only batches wait in the queue. Which batches are on disk decides
    // it, so this waits for the writes asked for so far; a batch whose write failed stays in memory.
    m_diskThread->wait();
    m_stalled = true;
    m_lookedIn.clear();
    std::deque<Item> kept;
    for (auto& item : m_queue) {
        if (item.file && item.disk && item.disk->load() == Disk::failed)
            item.file.reset();
        if (!item.file)
            kept.push_back(std::move(item));
    }
    m_queue = std::move(kept);
}

void AnalyticsUploader::removeDelivered(const QString& file, bool ownBatch)
{
    const QString folder = QFileInfo(file).path();
    if (auto removed = platform::Files::removeInside(folder, file); !removed) {
        note(LogLevel::error, { "Analytics: delivered batch could not be removed:", removed.error() });
        return; // stays marked delivered: never sent again
    }
    {
        std::lock_guard lock(m_shared);
        m_delivered.erase(file);
    }
    if (auto known = m_filesAtMost.find(folder); ownBatch && known != m_filesAtMost.end() && known->second > 0)
        --known->second; // a file this process wrote, so one the bound counts
}

void AnalyticsUploader::setAside(const QString& file, const std::string& reason)
{
    const QString folder = QFileInfo(file).path();
    const QString aside = file + QStringLiteral(".corrupt");
    QFile::remove(aside);
    if (!platform::Files::isInside(folder, file) || !QFile::rename(file, aside)) {
        if (auto removed = platform::Files::removeInside(folder, file); !removed) {
            std::lock_guard lock(m_shared);
            m_delivered.insert(file); // cannot move it nor remove it: at least never send it
        }
    }
    log(LogLevel::error, { "Analytics: set aside an unreadable batch file", QFileInfo(file).fileName(), "-", reason },
        LogAudience::firstParty, LogGating::release);
    // Keep only the most recent set-aside files.
    auto corrupt = platform::Files::listFiles(folder, QStringLiteral("*.json.corrupt"));
    while (static_cast<std::size_t>(corrupt.size()) > maxSetAside) {
        (void)platform::Files::removeInside(folder, corrupt.front());
        corrupt.pop_front();
    }
}

void AnalyticsUploader::trimFolder(const QString& folder)
{
    auto files = platform::Files::listFiles(folder, QStringLiteral("*.json"));
    m_filesAtMost[folder] = std::min<std::size_t>(std::size_t(files.size()), maxBatches);
    while (static_cast<std::size_t>(files.size()) > maxBatches) {
        const QString oldest = files.front();
        files.pop_front();
        {
            std::lock_guard lock(m_shared);
            if (m_inFlight == oldest)
                continue;
        }
        // A queued batch whose file is gone is passed over when its turn comes.
        (void)platform::Files::removeInside(folder, oldest);
        note(LogLevel::warn, { "Analytics: too many cached batches, dropped the oldest" });
    }
}

void AnalyticsUploader::reset()
{
    ++m_generation;
    m_queue.clear();
    m_lookedIn.clear();
    m_sending = false;
    m_diskThread->post([this] { m_filesAtMost.clear(); });
    m_diskThread->wait();
    std::lock_guard lock(m_shared);
    m_delivered.clear();
    m_inFlight.reset();
}

} // namespace molvan
