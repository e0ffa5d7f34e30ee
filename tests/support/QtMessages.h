#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace molvan::test {

// Collects the messages Qt itself prints (qWarning and the like) while it lives, still passing them on.
// One at a time, made and dropped on the main thread; messages may come from any thread.
// Qt reports misuse it survives, such as a painter begun on a device already being painted, only there.
//
//   QtMessages messages;
//   runTheFade();
//   EXPECT_EQ(messages.containing("QPainter").join('\n').toStdString(), "");
class QtMessages {
public:
    QtMessages();
    ~QtMessages();
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    // The messages so far that hold `needle`, in order.
    [[nodiscard]] QStringList containing(const QString& needle) const;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous = nullptr;
    mutable std::mutex m_mutex;
    QStringList m_messages;
};

} // namespace molvan::test
