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

QString AnalyticsUploader::newFileName(const QUrl& server)
{
    const auto ms = QDateTime::currentMSecsSinceEpoch();
    const auto random = QRandomGenerator::global()->generate();
    return QStringLiteral("%1-%2-%3-%4.json")
        .arg(ms, 16, 10, QLatin1Char('0'))
        .arg(++m_sequence % 1000000, 6, 10, QLatin1Char('0'))
        .arg(random, 8, 16, QLatin1Char('0'))
        .arg(serverTag(server));
}

void AnalyticsUploader::enqueue(std::string body, const Target& target)
{
    if (!target.server.isValid() || target.server.isEmpty()) {
        note(LogLevel::warn, { "Analytics: no server for a batch; not kept" });
        return;
    }
    Item item;
    item.server = target.server;
    item.userAgent = target.userAgent;
    if (target.folder) {
        const QString folder = *target.folder;
        auto made = platform::Files::makeOwnerOnlyFolder(folder);
        const QString path = folder + QLatin1Char('/') + newFileName(target.server);
        if (made) {
            // A batch lost to a power cut is a batch of analytics; waiting for the disk here held up the
            // page it was recorded for (a few milliseconds, tens on a busy disk). A damaged file is set aside.
            auto written = platform::Files::writeOwnerOnly(path, QByteArray::fromStdString(body),
                platform::Files::Durability::inSystem);
            if (written) {
                item.file = path;
                // The folder is listed again only when it may hold more than it keeps: it also holds the
                // batches of servers no later configuration asks for, and listing it on every batch made
                // each page change pay for all of them.
                auto known = m_filesAtMost.find(folder);
                if (known == m_filesAtMost.end() || ++known->second > maxBatches)
                    trimFolder(folder);
            } else {
                note(LogLevel::error, { "Analytics: cannot cache batch:", written.error() });
            }
        } else {
            note(LogLevel::error, { "Analytics: cannot make cache folder:", made.error() });
        }
    }
    // A batch written here keeps its body too, so sending it reads nothing back.
    item.body = std::move(body);
    // After a failed upload the older batches wait on disk for the next configuration; a newer file waits
    // with them, so the server still gets the records in the order they were made.
    if (item.file && m_stalled)
        return;
    m_queue.push_back(std::move(item));
    while (m_queue.size() > maxBatches) {
        auto oldest = m_queue.begin();
        if (m_sending)
            ++oldest; // never the batch in flight
        if (oldest == m_queue.end())
            break;
        if (oldest->file)
            (void)platform::Files::removeInside(QFileInfo(*oldest->file).path(), *oldest->file);
        m_queue.erase(oldest);
        note(LogLevel::warn, { "Analytics: too many batches waiting, dropped the oldest" });
    }
    pump();
}

void AnalyticsUploader::resendCached(const Target& target)
{
    m_stalled = false;
    if (target.folder && target.server.isValid() && !target.server.isEmpty()
        && m_lookedIn.insert({ *target.folder, serverTag(target.server) }).second) {
        const QString pattern = QStringLiteral("*-") + serverTag(target.server) + QStringLiteral(".json");
        for (const auto& file : platform::Files::listFiles(*target.folder, pattern)) {
            if (isQueued(file))
                continue;
            if (m_delivered.contains(file)) {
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
            m_queue.insert(pos, Item { file, {}, target.server, target.userAgent });
        }
    }
    pump();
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
        if (item.file && !item.body.empty()) {
            if (!QFileInfo::exists(*item.file)) {
                m_queue.pop_front(); // removed meanwhile (another process of the same app sent it)
                continue;
            }
            body = item.body;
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
        } else {
            body = item.body;
        }

        http::HttpRequest request;
        request.method = "POST";
        request.url = item.server;
        request.headers = {
            { "Content-Type", "application/json" },
            { "Accept", "application/json" },
            { "User-Agent", item.userAgent },
        };
        request.body = std::move(body);
        request.ownConnections = true;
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
    if (m_queue.empty())
        return;
    if (delivered) {
        Item item = std::move(m_queue.front());
        m_queue.pop_front();
        if (item.file) {
            const QString folder = QFileInfo(*item.file).path();
            if (auto removed = platform::Files::removeInside(folder, *item.file); !removed) {
                m_delivered.insert(*item.file);
                note(LogLevel::error, { "Analytics: delivered batch could not be removed:", removed.error() });
            } else if (auto known = m_filesAtMost.find(folder); known != m_filesAtMost.end() && !item.body.empty()
                       && known->second > 0) {
                --known->second; // a file this process wrote, so one the bound counts
            }
        }
        pump();
        return;
    }
    note(LogLevel::warn, { "Analytics: upload to", http::HttpTrace::originAndPath(m_queue.front().server), "failed:", failure });
    // The endpoint is down or refusing: stop here. Cached files wait on disk for the next configuration,
    // which looks for them again; memory-only batches wait in the queue.
    m_stalled = true;
    m_lookedIn.clear();
    std::deque<Item> kept;
    for (auto& item : m_queue)
        if (!item.file)
            kept.push_back(std::move(item));
    m_queue = std::move(kept);
}

void AnalyticsUploader::setAside(const QString& file, const std::string& reason)
{
    const QString folder = QFileInfo(file).path();
    const QString aside = file + QStringLiteral(".corrupt");
    QFile::remove(aside);
    if (!platform::Files::isInside(folder, file) || !QFile::rename(file, aside)) {
        if (auto removed = platform::Files::removeInside(folder, file); !removed)
            m_delivered.insert(file); // cannot move it nor remove it: at least never send it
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
        if (m_sending && !m_queue.empty() && m_queue.front().file == oldest)
            continue;
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (it->file == oldest) {
                m_queue.erase(it);
                break;
            }
        (void)platform::Files::removeInside(folder, oldest);
        note(LogLevel::warn, { "Analytics: too many cached batches, dropped the oldest" });
    }
}

void AnalyticsUploader::reset()
{
    ++m_generation;
    m_queue.clear();
    m_delivered.clear();
    m_lookedIn.clear();
    m_filesAtMost.clear();
    m_sending = false;
}

} // namespace molvan
