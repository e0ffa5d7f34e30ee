#include "ui/currency/RateChangePolicyView.h"

#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "ui/currency/SpacedTextLabel.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

RateChangePolicyView::RateChangePolicyView()
    : m_subHeaderLabel(new QLabel(this))
    , m_descriptionLabel(new SpacedTextLabel(this))
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    setUpTextLabel(m_subHeaderLabel, Paysheet::config().headerFont, QStringLiteral("policySubHeaderLabel"), Qt::AlignLeft | Qt::AlignTop);
    m_descriptionLabel->setObjectName(QStringLiteral("policyDescriptionLabel"));
    m_descriptionLabel->setFont(Paysheet::config().primaryFont);
    m_descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_descriptionLabel->setLineSpacing(10);
    updateData();
}

std::shared_ptr<RateChangePolicyView> RateChangePolicyView::create()
{
    return ui::makeShared<RateChangePolicyView>();
}

QLabel* RateChangePolicyView::descriptionLabel() const
{
    return m_descriptionLabel;
}

void RateChangePolicyView::updateData()
{
    setTextColor(m_subHeaderLabel, colorOf(ColorType::label));
    setTextColor(m_descriptionLabel, colorOf(ColorType::label));
    setPlainText(m_subHeaderLabel, L10n(QStringLiteral("COMPLIANCE_RATE_PROTECTION_QUESTION")));
    setPlainText(m_descriptionLabel, L10n(QStringLiteral("COMPLIANCE_RATE_PROTECTION_DESCRIPTION_LONG")));
    layoutChildren();
}

double RateChangePolicyView::desiredHeight()
{
    // Both texts at the width the page gives them (the view may not have it yet); the description with
    // its line spacing, as it is drawn.
    const double width = std::max(0.0, rowWidth() - 32.0);
    return m_descriptionLabel->spacedHeight(width) + heightOfText(m_subHeaderLabel, width) + 52;
}

void RateChangePolicyView::layoutChildren()
{
    // Insets 19 over and 17 under the texts, 16 at the sides and between them.
    const double width = std::max(0.0, this->width() - 32.0);
    const double subHeader = heightOfText(m_subHeaderLabel, width);
    ui::setFrame(m_subHeaderLabel, {16, 19, width, subHeader});
    const double top = 19 + subHeader + 16;
    ui::setFrame(m_descriptionLabel, {16, top, width, std::max(0.0, height() - 17 - top)});
}

void RateChangePolicyView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

} // namespace molvan
