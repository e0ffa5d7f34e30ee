#include "ui/funding/CarouselPreferredView.h"

#include "analytics/Analytics.h"
#include "events/Events.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "ui/funding/FIModel.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>

namespace molvan {

namespace {

// A transparent view that takes the presses it gets, so a tap on the star never starts a drag of the
// strip under it.
class TapTarget final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

} // namespace

CarouselPreferredView::CarouselPreferredView(QWidget* parent)
    : QWidget(parent)
    , m_rightOffset(Paysheet::config().gridSize)
    , m_preferredLabel(new QLabel(this))
    , m_starTappedGestureView(new TapTarget(this))
    , m_viewModel(std::make_unique<CarouselPreferredViewVM>(this))
{
    ui::setTypeName(this, typeId());
    setObjectName(QStringLiteral("CarouselPreferredView"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setBlurRadius(4);
    shadow->setOffset(1, 1);
    setGraphicsEffect(shadow);

    m_labelFont = Paysheet::config().starLabelFont;
    m_preferredLabel->setObjectName(QStringLiteral("preferredLabel"));
    m_preferredLabel->setFont(m_labelFont);
    m_preferredLabel->setWordWrap(true);
    m_preferredLabel->setAlignment(Qt::AlignCenter);
    setPlainText(m_preferredLabel, m_viewModel->preferredSetText());
    QPalette palette = m_preferredLabel->palette();
    palette.setColor(QPalette::WindowText, m_viewModel->preferredLabelColor());
    m_preferredLabel->setPalette(palette);
    ui::setAlpha(m_preferredLabel, 0.0);
    m_starTappedGestureView->setObjectName(QStringLiteral("starTappedGestureView"));

    registerListeners();
    log(LogLevel::log, {"preferred desired width: ", desiredWidth()}, LogAudience::firstParty, LogGating::debugging, "");
}

double CarouselPreferredView::desiredWidth() const
{
    return 3 * Paysheet::config().gridSize;
}

void CarouselPreferredView::registerListeners()
{
    Events::listenFor<EventTypeData::FISelected>(ui::describe(this).toStdString(), EventPlayback::lastSuccessful,
        [](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            if (selected.model && selected.model->preferred())
                Analytics::trackImpression(TrackingEventName::cardPreferenceClicked,
                    CodeLocation("CarouselPreferredView.cpp", "registerListeners()", __LINE__), TrackingOutcome::shown,
                    TrackingState::review, std::nullopt, TrackingViewName::carouselView, TrackingViewName::preferredIcon);
        });
}

void CarouselPreferredView::place(const QRectF& frame, double scale)
{
    m_scale = scale; // a resize lays out at this scale already
    ui::setFrame(this, frame);
    layoutContent(scale);
}

void CarouselPreferredView::layoutContent(double scale)
{
    m_scale = scale;
    const bool sameText = m_preferredLabel->text() == m_measuredText;
    if (sameText && scale == m_laidOutScale && size() == m_laidOutSize)
        return;
    m_laidOutScale = scale;
    m_laidOutSize = size();
    if (!sameText) {
        m_measuredText = m_preferredLabel->text();
        m_scaledFonts.clear();
        m_shownKey = -1;
    }
    const QFont wanted = ui::scaledFont(m_labelFont, scale);
    const int key = ui::fontSizeKey(wanted);
    auto it = m_scaledFonts.find(key);
    if (it == m_scaledFonts.end()) {
        // The label starts one grid unit in and keeps the width its text has in that font.
        m_preferredLabel->setFont(wanted);
        const QFontMetricsF metrics(m_preferredLabel->font());
        const QSizeF size(metrics.horizontalAdvance(m_measuredText) + 1, metrics.height());
        it = m_scaledFonts.emplace(key, Scaled{m_preferredLabel->font(), size}).first;
    } else if (key != m_shownKey) {
        m_preferredLabel->setFont(it->second.font);
    }
    m_shownKey = key;
    const double grid = Paysheet::config().gridSize * scale;
    const QSizeF label = it->second.size;
    ui::setFrame(m_preferredLabel, QRectF(grid, (height() - label.height()) / 2, label.width(), label.height()));
    ui::setFrame(m_starTappedGestureView, QRectF(0, 0, width(), height()));
}

void CarouselPreferredView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent(m_scale);
}

void CarouselPreferredView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()), 2 * m_scale, 2 * m_scale);
}

} // namespace molvan
