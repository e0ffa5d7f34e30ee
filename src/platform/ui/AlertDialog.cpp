#include "platform/ui/AlertDialog.h"

#include "platform/ui/Font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvan::ui {

AlertDialog::AlertDialog(QWidget* parent, const QString& title, const QString& message)
    : QDialog(parent)
    , m_title(new QLabel(this))
    , m_message(new QLabel(this))
    , m_buttons(new QWidget(this))
{
    setObjectName("AlertDialog");
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // Texts may come from outside (server messages): always plain text, never markup.
    m_title->setTextFormat(Qt::PlainText);
    m_message->setTextFormat(Qt::PlainText);
    m_title->setObjectName("AlertDialogTitle");
    m_message->setObjectName("AlertDialogMessage");
    m_title->setFont(boldSystemFont(Fonts::systemFontSize + 3));
    m_message->setFont(systemFont(Fonts::smallSystemFontSize + 1));
    m_title->setAlignment(Qt::AlignCenter);
    m_message->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_message->setWordWrap(true);
    m_title->setText(title);
    m_message->setText(message);
    m_title->setVisible(!title.isEmpty());
    m_message->setVisible(!message.isEmpty());
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addWidget(m_buttons);
    new QHBoxLayout(m_buttons);
    setMinimumWidth(270);
}

void AlertDialog::addAction(Action action)
{
    auto* button = new QPushButton(action.title, m_buttons);
    button->setObjectName(QStringLiteral("AlertAction%1").arg(m_actions.size()));
    button->setFlat(true);
    button->setAutoDefault(false);
    if (action.style == Style::cancel)
        button->setFont(boldSystemFont(Fonts::systemFontSize + 3));
    const int index = int(m_actions.size());
    connect(button, &QPushButton::clicked, this, [this, index] { trigger(index); });
    m_buttons->layout()->addWidget(button);
    m_buttonWidgets.push_back(button);
    m_actions.push_back(std::move(action));
}

void AlertDialog::setPreferredAction(int index)
{
    if (index >= 0 && std::size_t(index) < m_buttonWidgets.size())
        m_buttonWidgets[std::size_t(index)]->setDefault(true);
}

QString AlertDialog::title() const
{
    return m_title->text();
}

QString AlertDialog::message() const
{
    return m_message->text();
}

std::vector<QString> AlertDialog::actionTitles() const
{
    std::vector<QString> out;
    for (const auto& a : m_actions)
        out.push_back(a.title);
    return out;
}

void AlertDialog::trigger(int index)
{
    if (m_done || index < 0 || std::size_t(index) >= m_actions.size())
        return;
    m_done = true;
    auto handler = m_actions[std::size_t(index)].handler;
    auto onDismiss = m_onDismiss;
    close();
    if (handler)
        handler();
    if (onDismiss)
        onDismiss();
}

} // namespace molvan::ui
