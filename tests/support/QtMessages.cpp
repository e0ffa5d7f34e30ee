#include "support/QtMessages.h"

namespace molvan::test {

namespace {
QtMessages* g_current = nullptr;
}

QtMessages::QtMessages()
{
    Q_ASSERT(!g_current);
    g_current = this;
    m_previous = qInstallMessageHandler(&QtMessages::record);
}

QtMessages::~QtMessages()
{
    qInstallMessageHandler(m_previous);
    g_current = nullptr;
}

QStringList QtMessages::containing(const QString& needle) const
{
    const std::lock_guard lock(m_mutex);
    QStringList out;
    for (const QString& m : m_messages)
        if (m.contains(needle))
            out << m;
    return out;
}

void QtMessages::record(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!g_current)
        return;
    {
        const std::lock_guard lock(g_current->m_mutex);
        g_current->m_messages << message;
    }
    if (g_current->m_previous)
        g_current->m_previous(type, context, message);
}

} // namespace molvan::test
