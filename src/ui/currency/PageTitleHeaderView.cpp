#include "ui/currency/PageTitleHeaderView.h"

#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

PageTitleHeaderView::PageTitleHeaderView(QString titleKey)
    : m_titleKey(std::move(titleKey))
{
}

PageTitleHeaderView::~PageTitleHeaderView()
{
    ui::Constraint::deactivate(m_pins);
    // The title lives in the host; it goes with its header.
    delete m_title.data();
}

ui::ConstraintList PageTitleHeaderView::contentConstraints(QWidget* host, const ContentPage&)
{
    if (!m_title) {
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("headerTitle"));
        m_title->setTextFormat(Qt::PlainText);
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setFont(Paysheet::config().headerFont);
        // The title spans the whole bar, over the back arrow at its side: a tap there is the arrow's.
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::setTranslatesAutoresizingMask(m_title, false);
    }
    setTextColor(m_title, colorOf(ColorType::label));
    m_title->setText(L10n(m_titleKey));
    ui::Constraint::deactivate(m_pins);
    ui::addSubview(host, m_title);
    m_pins = ui::pinEdges(m_title, host);
    ui::Constraint::activate(m_pins);
    return {};
}

} // namespace molvan
