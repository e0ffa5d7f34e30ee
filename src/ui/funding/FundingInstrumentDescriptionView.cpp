#include "ui/funding/FundingInstrumentDescriptionView.h"

#include "events/Events.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/funding/FIModel.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

FundingInstrumentDescriptionView::FundingInstrumentDescriptionView(QWidget* parent)
    : QWidget(parent)
    , m_titleLabel(new QLabel)
    , m_titleHolder(new QWidget(this))
{
    ui::setTypeName(this, typeId());
    setObjectName(QStringLiteral("FundingInstrumentDescriptionView"));
    m_titleLabel->setParent(m_titleHolder);
    m_titleLabel->setObjectName(QStringLiteral("fundingDescriptionLabel"));
    m_titleLabel->setFont(Paysheet::config().secondaryFont);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, color(Paysheet::config().colorSheet, ColorType::systemGray));
    m_titleLabel->setPalette(palette);

    QPointer<FundingInstrumentDescriptionView> self(this);
    Events::listenFor<EventTypeData::FISelected>(ui::describe(this).toStdString(), EventPlayback::lastSuccessful,
        [self](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            if (!self)
                return;
            if (const auto* card = dynamic_cast<const FIModel*>(selected.model.get())) {
                const QString notice = card->backupFundingDescription();
                if (!notice.isEmpty()) {
                    self->m_clearLabel = false;
                    setPlainText(self->m_titleLabel, notice);
                    self->layoutLabel();
                } else {
                    self->m_clearLabel = true;
                }
                return;
            }
            setPlainText(self->m_titleLabel, {});
        });
}

double FundingInstrumentDescriptionView::desiredHeight()
{
    if (m_titleLabel->text().isEmpty() || m_clearLabel)
        return 0;
    // At the row's width, which the row may not have been given yet.
    return Paysheet::config().gridSize + requiredHeight(m_titleLabel, QRectF(0, 0, rowWidth(), 0));
}

void FundingInstrumentDescriptionView::willChangeHeight(HeightChange, bool, double, const AnimationAdder& animation,
    const CompletionAdder& completion)
{
    QPointer<FundingInstrumentDescriptionView> self(this);
    if (animation)
        animation([self] {
            if (self)
                ui::setAlpha(self, 0);
        });
    if (completion)
        completion([self](ui::AnimatingPosition) {
            if (self && self->m_clearLabel) {
                self->m_clearLabel = false;
                setPlainText(self->m_titleLabel, {});
            }
        });
}

void FundingInstrumentDescriptionView::didChangeHeight(HeightChange, bool, double, const AnimationAdder& animation,
    const CompletionAdder&)
{
    QPointer<FundingInstrumentDescriptionView> self(this);
    if (animation)
        animation([self] {
            if (self)
                ui::setAlpha(self, 1);
        });
}

void FundingInstrumentDescriptionView::updateData()
{
    setPlainText(m_titleLabel, {});
    m_titleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_titleLabel->setWordWrap(true);
    layoutLabel();
}

void FundingInstrumentDescriptionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutLabel();
}

void FundingInstrumentDescriptionView::layoutLabel()
{
    // Holder over the whole view; the label along its top at the height its text needs, so the row's
    // one grid unit of room stays below the text and no line is cut.
    ui::setFrame(m_titleHolder, QRectF(0, 0, width(), height()));
    const double textHeight = m_titleLabel->text().isEmpty() ? 0 : requiredHeight(m_titleLabel, QRectF(0, 0, width(), 0));
    ui::setFrame(m_titleLabel, QRectF(0, 0, width(), textHeight));
}

} // namespace molvan
