#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace molvan {

// Keeps analytics batches on disk until the logger endpoint has taken them, and sends them one at a time,
// oldest first, so a session's records arrive in order and no batch is ever in flight twice.
//
// Every batch goes to the server it was made for: a queued batch keeps its server when the configuration
// changes, and a cached file names its server (by a hash of the URL), so a later configuration sends only
// the files made for its own server; the others stay on disk until a configuration of theirs comes.
//
// Files: one JSON body per file, "<ms since epoch, 16 digits>-<sequence, 6 digits>-<random, 8 hex>-<server
// tag>.json", so names sort in the order batches were made, across processes too. Folder and files are
// owner-only. A file is deleted only after a 2xx answer. A file that cannot be read or is not a JSON object
// is renamed "<name>.corrupt" (set aside, never sent again) and logged; the rest still go. A batch is
// written without waiting for the disk (a power cut may lose it, never half of it reaches the server), and
// the one made in this process is sent from memory, not read back.
//
// Main thread only; Analytics drives it.
//
//   const AnalyticsUploader::Target target{.server = loggerURL, .userAgent = agent, .folder = cacheFolder};
//   AnalyticsUploader::shared().resendCached(target);    // what an earlier run left behind
//   AnalyticsUploader::shared().enqueue(body, target);   // a new batch, sent after those
class AnalyticsUploader {
public:
    struct Target {
        QUrl server;
        std::string userAgent;
        std::optional<QString> folder; // absent: batches are kept in memory only
    };

    // Batches kept at most on disk (and in memory); beyond that the oldest are dropped, with a log line.
    static constexpr std::size_t maxBatches = 500;

    [[nodiscard]] static AnalyticsUploader& shared();

    // Stores a new batch for the target's server (a file when the target has a folder) and starts sending
    // if idle. Without a server nothing is stored.
    void enqueue(std::string body, const Target& target);
    // Queues every cached batch of the target's folder made for the target's server that is not queued
    // yet, and starts sending if idle. The folder is looked in once for each server, and again after an
    // upload has failed (which leaves the cached batches to the next configuration) or a reset.
    void resendCached(const Target& target);

    // The part of a cached file's name that names its server: 16 hex digits of a hash of the URL.
    [[nodiscard]] static QString serverTag(const QUrl& server);

    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] std::size_t queuedCount() const { return m_queue.size(); }

    // Forgets the queue and any answer still on its way (tests). Files stay on disk.
    void reset();

private:
    struct Item {
        std::optional<QString> file; // cached batch
        std::string body;            // the batch as made in this process (empty for a file of an earlier run)
        QUrl server;                 // where it goes, whatever is configured by then
        std::string userAgent;
    };

    void pump();
    void onAnswer(std::uint64_t generation, bool delivered, const std::string& failure);
    [[nodiscard]] bool isQueued(const QString& file) const;
    void setAside(const QString& file, const std::string& reason);
    void trimFolder(const QString& folder);
    [[nodiscard]] QString newFileName(const QUrl& server);

    std::deque<Item> m_queue;
    std::set<QString> m_delivered; // files whose removal failed after delivery: never sent again
    std::set<std::pair<QString, QString>> m_lookedIn; // (folder, server tag) whose cached batches are queued
    // For each folder, at most how many batch files it holds: its count when last listed, plus the batches
    // written since, less those of them delivered and removed. Files that vanish otherwise are not taken
    // off, so the bound only errs high and a trim never comes late.
    std::map<QString, std::size_t> m_filesAtMost;
    bool m_sending = false;
    bool m_stalled = false; // an upload failed: cached files wait for the next configuration
    std::uint64_t m_generation = 0;
    std::uint32_t m_sequence = 0;
};

} // namespace molvan
