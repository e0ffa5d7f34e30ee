#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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
// Threads: the calls are main thread only; Analytics drives them. A new batch's file is written, and files
// of this process's batches are removed and the folder trimmed, on one serial disk thread of the uploader,
// so the page a batch is recorded for never waits for the disk. The batch is queued and sent from memory at
// once; its file is removed after the 2xx answer only once its write has finished (the disk thread works in
// the order asked), so a sent batch is never left on disk and a file is never removed before it is written.
// A batch may so go out before its file exists; a batch whose write failed is still sent, once, from memory.
// Reading cached files of earlier runs, setting aside damaged ones and listing the folder for a
// configuration stay on the main thread (a file still being written belongs to a batch already queued, and
// one delivered but not yet removed is marked delivered). Where the main thread must know what is on disk it
// waits for the disk thread: after a failed upload, while uploads are stalled, and on reset. The uploader
// finishes the disk thread's work when destroyed, so a batch asked to be written before exit is on disk.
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

    // Forgets the queue and any answer still on its way (tests). Files stay on disk: the disk thread's
    // work is finished first.
    void reset();

    // Returns once the disk thread has done every file operation asked for so far (tests).
    void waitForDisk();
    // While paused the disk thread starts nothing unless something waits for it (tests: an answer that comes
    // before its batch is written).
    void pauseDiskForTesting(bool paused);

    AnalyticsUploader();
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

private:
    enum class Disk : int { pending, written, failed };
    struct Item {
        std::optional<QString> file; // cached batch
        // The batch as made in this process, shared with its write (null for a file of an earlier run).
        std::shared_ptr<const std::string> body;
        QUrl server; // where it goes, whatever is configured by then
        std::shared_ptr<const std::string> userAgent;
        // How the write of a batch made in this process went (null for a file of an earlier run).
        std::shared_ptr<std::atomic<Disk>> disk;
    };
    class DiskThread;

    void pump();
    void onAnswer(std::uint64_t generation, bool delivered, const std::string& failure);
    [[nodiscard]] bool isQueued(const QString& file) const;
    void setAside(const QString& file, const std::string& reason);
    [[nodiscard]] QString newFileName(const QUrl& server);
    [[nodiscard]] const QString& tagOf(const QUrl& server);
    [[nodiscard]] bool isDelivered(const QString& file) const;
    // On the disk thread.
    void writeBatch(const QString& folder, const QString& path, const std::string& body, std::atomic<Disk>& disk);
    void removeDelivered(const QString& file, bool ownBatch);
    void trimFolder(const QString& folder);

    std::deque<Item> m_queue;
    std::set<std::pair<QString, QString>> m_lookedIn; // (folder, server tag) whose cached batches are queued
    // The last configuration's server and agent, so a page change's batches reuse them.
    QUrl m_lastServer;
    QString m_lastServerTag;
    std::shared_ptr<const std::string> m_lastUserAgent;

    mutable std::mutex m_shared; // what both threads touch: the two below
    // Files delivered whose removal is still to come or failed: never sent again.
    std::set<QString> m_delivered;
    std::optional<QString> m_inFlight; // a trim leaves the file being sent alone

    // Disk thread only. For each folder, at most how many batch files it holds: its count when last listed,
    // plus the batches written since, less those of them delivered and removed. Files that vanish otherwise
    // are not taken off, so the bound only errs high and a trim never comes late.
    std::map<QString, std::size_t> m_filesAtMost;

    bool m_sending = false;
    bool m_stalled = false; // an upload failed: cached files wait for the next configuration
    std::uint64_t m_generation = 0;
    std::uint32_t m_sequence = 0;
    std::unique_ptr<DiskThread> m_diskThread; // last: stopped before anything its work touches goes
};

} // namespace molvan
