#include "ui/paysheet/BackAction.h"

#include "events/Events.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/Paysheet.h"

#include <QPainter>

namespace molvan {

namespace {
std::function<void()>& resetBubble()
{
    static std::function<void()> reset;
    return reset;
}
} // namespace

BackAction::BackAction(QString destination, Kind kind)
    : m_destination(std::move(destination))
    , m_kind(kind)
{
    setObjectName("BackAction");
    ui::setTypeName(this, typeId());
    m_image = imaging::tinted(image(ImageAsset::backNavigation), colorOf(ColorType::label));
    connect(this, &QAbstractButton::clicked, this, [this] { tap(); });
}

void BackAction::setResetProfileBubble(std::function<void()> reset)
{
    resetBubble() = std::move(reset);
}

double BackAction::desiredHeight()
{
    return 4 * Paysheet::config().gridSize;
}

QSize BackAction::sizeHint() const
{
    const int side = int(4 * Paysheet::config().gridSize);
    return {side, side};
}

ui::ConstraintList BackAction::contentConstraints(QWidget* host, const ContentPage&)
{
    // The header's leading corner, below the sheet's rounded top and level with the profile bubble and a
    // page's title, clear of the page's content under the header.
    using A = ui::Attribute;
    const auto& config = Paysheet::config();
    const double side = 4 * config.gridSize;
    return {
        ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading), config.contentViewSideMargin),
        ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top), config.observedCornerRadius.value_or(config.cornerRadius / 2)),
        ui::anchor(this, A::width).equalTo(side),
        ui::anchor(this, A::height).equalTo(side),
    };
}

void BackAction::tap()
{
    auto& registry = Paysheet::shared();
    if (registry.page(m_destination)->id() == UndefinedPage::typeId())
        log(LogLevel::log, {"Cannot get there from here: " + m_destination.toStdString() + " is not a registered page"});
    if (m_kind == Kind::webView) {
        Events::fire(EventTypeData::webviewBackButtonTapped{m_destination.toStdString()});
        return;
    }
    if (resetBubble())
        resetBubble()();
    registry.present(m_destination);
}

void BackAction::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QSizeF size = m_image.size();
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), m_image);
}

} // namespace molvan
