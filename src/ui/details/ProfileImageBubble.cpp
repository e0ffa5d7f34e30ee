#include "ui/details/ProfileImageBubble.h"

#include "analytics/Analytics.h"
#include "analytics/TrackApp.h"
#include "analytics/TrackError.h"
#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "ui/details/InitialsImage.h"
#include "ui/details/ProfilePictureDownload.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/paysheet/BackAction.h"
#include "ui/paysheet/ContentPage.h"
#include "ui/paysheet/Paysheet.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace molvan {

namespace {

struct BuyerState {
    std::optional<QImage> userImage;
    // The buyer whose picture the header shows, to tell a new buyer from a payload of the same one.
    std::optional<User> buyer;
    // Bumped whenever the buyer is forgotten: a download started before answers into nothing.
    std::uint64_t generation = 0;
};

BuyerState& buyerState()
{
    static BuyerState state;
    return state;
}

const QColor borderColor(242, 242, 247);

double effectiveAlpha(const QWidget* view)
{
    double alpha = 1.0;
    for (const QWidget* w = view; w; w = w->parentWidget())
        alpha *= ui::alpha(w);
    return alpha;
}

// The bubble straddles the top edge of the bar it sits in, and Qt clips every child to its parent: this
// sibling of the bar, raised over the sheet, draws the part above the bar and takes taps on it. Its
// mask is the round part only, so a tap beside the bubble still reaches what lies under it.
class BubbleOverhang final : public QWidget {
public:
    BubbleOverhang(ProfileImageBubble* bubble, std::function<void()> onTap)
        : m_bubble(bubble)
    {
        setObjectName(QStringLiteral("profileImageBubbleOverhang"));
        setAttribute(Qt::WA_TranslucentBackground);
        ui::setTranslatesAutoresizingMask(this, true);
        ui::addTapGesture(this, {.action = [onTap = std::move(onTap)](const ui::Tap&) { onTap(); }});
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_bubble)
            return;
        QPainter painter(this);
        painter.setOpacity(effectiveAlpha(m_bubble));
        m_bubble->paintBubble(painter);
    }

private:
    QPointer<ProfileImageBubble> m_bubble;
};

} // namespace

ProfileImageBubble::ProfileImageBubble()
{
    setObjectName("ProfileImageBubble");
    ui::setTypeName(this, typeId());
    ui::setFrame(this, QRectF(0, 0, size, size));
    setAttribute(Qt::WA_TranslucentBackground);
    // A new bubble belongs to a new configuration: nothing of an earlier buyer is carried into it.
    forgetBuyer();
    m_contentMode = ContentMode::center;
    ui::addTapGesture(this, {.action = [](const ui::Tap&) { tap(); }});
    // The logo is the placeholder until the buyer is known, so it goes in first: the listeners' replay
    // of a payload or picture the bus already holds (a bubble made after the payload) then shows the
    // buyer, where a logo faded in after them would cover the buyer for the whole checkout. It is set on
    // this bubble only, not fired: a stored logo event would be replayed over the buyer too.
    fadeIn(molvan::image(ImageAsset::molVanLogo));
    registerListeners();
    ui::setTranslatesAutoresizingMask(this, false);
    BackAction::setResetProfileBubble(&ProfileImageBubble::putBuyerBack);
}

ProfileImageBubble::~ProfileImageBubble()
{
    if (m_fade)
        m_fade->stop();
    delete m_overhang.data();
}

namespace {

// The bubble's or its bar's geometry or visibility changed, so the part above the bar moves with it.
bool movesOverhang(QEvent::Type type)
{
    return type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide;
}

} // namespace

bool ProfileImageBubble::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ParentChange:
        if (m_watchedBar)
            m_watchedBar->removeEventFilter(this);
        m_watchedBar = parentWidget();
        if (m_watchedBar)
            m_watchedBar->installEventFilter(this);
        placeOverhang();
        break;
    default:
        if (movesOverhang(e->type()))
            placeOverhang();
        break;
    }
    return QWidget::event(e);
}

bool ProfileImageBubble::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_watchedBar && movesOverhang(e->type()))
        placeOverhang();
    return QWidget::eventFilter(watched, e);
}

namespace {

// Every pixel the round drawing reaches in its first `rows` rows, its antialiased rim included, row by
// row: each row from the first to the last pixel that the circle through the rect's edges covers in
// part. (An ellipse region keeps only the pixels whose centres lie inside, which leaves out the top row
// and cuts the rim off along the upper half.)
QRegion roundArea(QSize size, int rows)
{
    QRegion area;
    const double rx = size.width() / 2.0;
    const double ry = size.height() / 2.0;
    if (rx <= 0 || ry <= 0)
        return area;
    // The bands a region is made of, top to bottom, handed over at once.
    std::vector<QRect> bands;
    bands.reserve(std::size_t(std::max(0, rows)));
    for (int y = 0; y < std::min(rows, size.height()); ++y) {
        // The row's point nearest the centre, as a part of the radius.
        const double dy = std::max({0.0, ry - (y + 1), y - ry}) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        const int left = int(std::floor(rx - half));
        const int right = int(std::ceil(rx + half));
        if (right <= left)
            continue;
        // Rows of one width lie in one band, as the region keeps them.
        if (!bands.empty() && bands.back().left() == left && bands.back().right() == right - 1 && bands.back().bottom() == y - 1)
            bands.back().setBottom(y);
        else
            bands.emplace_back(left, y, right - left, 1);
    }
    area.setRects(bands.data(), int(bands.size()));
    return area;
}

// Over the bar and whatever lay under it, but under what came over the sheet later (a web page slid up
// over the whole sheet must not show a piece of the bubble through it).
void stackJustAbove(QWidget* widget, QWidget* below)
{
    const QObjectList& siblings = below->parentWidget()->children();
    for (qsizetype i = siblings.indexOf(below) + 1; i < siblings.size(); ++i) {
        auto* next = qobject_cast<QWidget*>(siblings[i]);
        if (next && next != widget && !next->isWindow()) {
            widget->stackUnder(next);
            return;
        }
    }
    widget->raise();
}

} // namespace

void ProfileImageBubble::placeOverhang()
{
    QWidget* bar = parentWidget();
    QWidget* outside = bar ? bar->parentWidget() : nullptr;
    // Only the part above the bar's top edge is cut off (the bubble sits on that edge).
    const int above = -geometry().top();
    if (!outside || above <= 0 || isHidden() || bar->isHidden()) {
        if (m_overhang)
            m_overhang->hide();
        return;
    }
    if (!m_overhang) {
        m_overhang = new BubbleOverhang(this, [] { tap(); });
        m_overhangMask.reset();
    }
    if (m_overhang->parentWidget() != outside)
        m_overhang->setParent(outside);
    const QPoint topLeft = mapTo(outside, QPoint(0, 0));
    const int visibleHeight = std::min(above, height());
    m_overhang->setGeometry(QRect(topLeft, QSize(width(), visibleHeight)));
    // The mask is worked out again only for another size: every move of the bubble or its bar (each
    // frame of a page change) comes here.
    const std::pair<QSize, int> mask{QWidget::size(), visibleHeight};
    if (m_overhangMask != mask) {
        m_overhang->setMask(roundArea(mask.first, visibleHeight));
        m_overhangMask = mask;
    }
    if (m_overhang->isHidden())
        m_overhang->show();
    stackJustAbove(m_overhang, bar);
    m_overhang->update();
}

void ProfileImageBubble::setNewImage(const QImage& image, bool animated)
{
    Events::fire(EventTypeData::setNewProfileImage{image, animated});
}

const std::optional<QImage>& ProfileImageBubble::userImage()
{
    return buyerState().userImage;
}

void ProfileImageBubble::forgetBuyer()
{
    auto& state = buyerState();
    state.userImage.reset();
    state.buyer.reset();
    ++state.generation;
}

void ProfileImageBubble::buyerLoggedOut()
{
    forgetBuyer();
    setNewImage(molvan::image(ImageAsset::molVanLogo), false);
}

void ProfileImageBubble::putBuyerBack()
{
    const auto& buyer = userImage();
    setNewImage(buyer ? *buyer : molvan::image(ImageAsset::molVanLogo), true);
}

bool ProfileImageBubble::showsBuyerOrLogo() const
{
    const auto& buyer = userImage();
    return (buyer && m_image == *buyer) || m_image == molvan::image(ImageAsset::molVanLogo);
}

void ProfileImageBubble::registerListeners()
{
    QPointer<ProfileImageBubble> self(this);
    Events::listenFor<EventTypeData::gqlPayload>("Fetch user payload", EventPlayback::lastSuccessful,
        [self](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (!self || !payload.result || !*payload.result)
                return;
            const auto& buyer = (*payload.result)->payload().user();
            if (buyer)
                self->showBuyer(*buyer);
        });
    Events::listenFor<EventTypeData::uiProfilePicAvailable>("Check for profile image availability",
        EventPlayback::lastSuccessful, [self](const EventTypeData::uiProfilePicAvailable& available, const ErrorPtr&) {
            if (!available.result) {
                TrackError::network("Profile Image", nullptr, nullptr, available.result.error(), std::nullopt,
                    CodeLocation("ProfileImageBubble", "registerListeners()", 197));
                return;
            }
            buyerState().userImage = *available.result;
            if (self)
                self->setImageNow(*available.result);
        });
    Events::listenFor<EventTypeData::setNewProfileImage>("change profile image", EventPlayback::lastSuccessful,
        [self](const EventTypeData::setNewProfileImage& change, const ErrorPtr&) {
            if (!self)
                return;
            if (change.animated)
                self->fadeIn(change.image);
            else
                self->setImageNow(change.image);
        });
    // Every road home ends here, also those that only present the home page (the 72-hour page's
    // Continue, a pick that closes a list): the home page never keeps another page's icon.
    Events::listenFor<EventTypeData::uiPageWillChange>("ProfileImageBubble: the buyer back on the home page", EventPlayback::none,
        [self](const EventTypeData::uiPageWillChange& change, const ErrorPtr&) {
            if (!self || !change.newPage || change.newPage->id() != QStringLiteral("HomePage"))
                return;
            if (change.oldPage && change.oldPage->id() == change.newPage->id())
                return;
            if (!self->showsBuyerOrLogo())
                putBuyerBack();
        });
    // The checkout's end forgets the buyer as well (the next configuration makes a new bubble).
    Events::listen(EventType::sdkShutdown, "ProfileImageBubble: forget the buyer", EventPlayback::none,
        [](const EventTypeData&, const ErrorPtr&) { forgetBuyer(); });
}

void ProfileImageBubble::showBuyer(const User& buyer)
{
    auto& state = buyerState();
    if (state.buyer && *state.buyer != buyer) {
        // Another buyer (a log-out and a new login): the previous one's picture goes before anything of
        // the new one is shown, and nothing still on its way for the previous one may land.
        forgetBuyer();
        setImageNow(molvan::image(ImageAsset::molVanLogo));
    }
    state.buyer = buyer;

    if (const auto url = buyer.imageURL()) {
        const QUrl address = url->toQUrl();
        const std::uint64_t generation = state.generation;
        ProfilePictureDownload::asImage(address, [generation](std::optional<QImage> picture) {
            if (!picture || buyerState().generation != generation)
                return;
            Events::fire(EventTypeData::uiProfilePicAvailable{*picture});
            Analytics::trackImpression(TrackingEventName::profileImageShown,
                CodeLocation("ProfileImageBubble", "registerListeners()", 151), TrackingOutcome::shown,
                TrackingState::review, std::nullopt, TrackingViewName::reviewYourInformationScreen,
                TrackingViewName::profilePictureView);
        });
        return;
    }
    if (!buyer.givenName() || !buyer.familyName())
        return;
    const QString text = QString::fromStdString(*buyer.givenName()) + QLatin1Char(' ')
        + QString::fromStdString(*buyer.familyName());
    const auto initials = InitialsImage::draw(text, QWidget::size());
    if (!initials)
        return;
    Events::fire(EventTypeData::uiProfilePicAvailable{*initials});
    TrackApp::usedInitialsForProfile(true, CodeLocation("ProfileImageBubble", "registerListeners()", 167));
    setImageNow(*initials);
}

void ProfileImageBubble::setImageNow(const QImage& image)
{
    if (m_fade)
        m_fade->stop();
    m_fade.reset();
    m_fadeProgress = 1.0;
    m_previousImage = QImage();
    m_image = image;
    applyFitRule();
    update();
}

void ProfileImageBubble::fadeIn(const QImage& image)
{
    if (m_fade)
        m_fade->stop();
    // The new image is in place at once; the old one is drawn over it, fading out.
    m_previousImage = m_image;
    m_image = image;
    m_fadeProgress = 0.0;
    applyFitRule();
    QPointer<ProfileImageBubble> self(this);
    m_fade = ui::Animation::run(platform::seconds(fadeDuration), ui::Curve::easeOut,
        [self](double progress) {
            if (!self)
                return;
            self->m_fadeProgress = progress;
            self->update();
        },
        [self](bool) {
            if (!self)
                return;
            self->m_fadeProgress = 1.0;
            self->m_previousImage = QImage();
            self->update();
        });
    update();
}

void ProfileImageBubble::applyFitRule()
{
    const QSizeF points = m_image.isNull() ? QSizeF() : QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QSizeF frame = ui::frame(this).size();
    m_contentMode = points.width() <= frame.width() && points.height() <= frame.height() ? ContentMode::center
                                                                                          : ContentMode::scaleAspectFit;
}

void ProfileImageBubble::tap()
{
    const bool onProfile = Paysheet::currentPageIfAny()->id() == QStringLiteral("ProfilePage");
    Analytics::trackClick(TrackingEventName::profilePictureTapped, CodeLocation("ProfileImageBubble", "setUp()", 71),
        TrackingOutcome::clicked, TrackingState::review, std::nullopt,
        onProfile ? TrackingViewName::userProfileScreen : TrackingViewName::reviewYourInformationScreen,
        TrackingViewName::profilePictureView);
    Paysheet::presentPage(QStringLiteral("ProfilePage"));
    if (const auto& picture = userImage())
        setNewImage(*picture, true);
}

ui::ConstraintList ProfileImageBubble::contentConstraints(QWidget* host, const ContentPage&)
{
    using A = ui::Attribute;
    return {
        ui::anchor(this, A::centerX).equalTo(ui::anchor(host, A::centerX)),
        ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top), -size / 2),
        ui::anchor(this, A::width).equalTo(size),
        ui::anchor(this, A::height).equalTo(ui::anchor(this, A::width)),
    };
}

void ProfileImageBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBubble(painter);
    if (m_overhang && m_overhang->isVisible())
        m_overhang->update();
}

void ProfileImageBubble::paintBubble(QPainter& painter)
{
    painter.save();
    const double base = painter.opacity();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter.setClipPath(circle);
    painter.fillPath(circle, QColor(Qt::lightGray));

    const auto drawImage = [&](const QImage& picture, double opacity) {
        if (picture.isNull() || opacity <= 0)
            return;
        QSizeF target = QSizeF(picture.size()) / picture.devicePixelRatio();
        const bool fits = target.width() <= width() && target.height() <= height();
        if (!fits || m_contentMode == ContentMode::scaleAspectFit)
            target.scale(QSizeF(QWidget::size()), Qt::KeepAspectRatio);
        const QRectF where(QPointF((width() - target.width()) / 2, (height() - target.height()) / 2), target);
        painter.setOpacity(base * opacity);
        painter.drawImage(where, picture);
    };
    drawImage(m_image, 1.0);
    drawImage(m_previousImage, 1.0 - m_fadeProgress);
    painter.setOpacity(base);
    painter.setClipping(false);
    painter.setPen(QPen(borderColor, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(bounds);
    painter.restore();
}

} // namespace molvan
