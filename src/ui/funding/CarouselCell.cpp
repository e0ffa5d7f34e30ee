#include "ui/funding/CarouselCell.h"

#include "analytics/Analytics.h"
#include "analytics/TrackUser.h"
#include "events/Events.h"
#include "models/funding/FundingOption.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/CarouselPreferredView.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"

#include <QFontMetricsF>

#include <cmath>
#include <map>
#include <unordered_map>

namespace molvan {

namespace {

const QString bullets = QString(4, QChar(0x2022));

QLabel* makeLabel(QWidget* parent, const QString& name, const QFont& font)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

void CarouselCell::ScaledLabel::setBase(const QFont& font)
{
    if (shown != -1 && font == base)
        return;
    base = font;
    fonts.clear();
    forget();
    label->setFont(font);
    shown = -1;
    applied = -1;
}

void CarouselCell::ScaledLabel::forget()
{
    fitting.clear();
    wrapped.clear();
}

void CarouselCell::ScaledLabel::applyScale(double scale)
{
    const QFont wanted = ui::scaledFont(base, scale);
    const int key = ui::fontSizeKey(wanted);
    if (key != shown) {
        if (fonts.find(key) == fonts.end())
            fonts.emplace(key, wanted);
        shown = key;
    }
    // A hidden label takes its font when it is laid out shown: a font change is a round of events and
    // a relayout of the label, for nothing drawn.
    if (applied == shown || label->isHidden())
        return;
    const QFont& font = fonts.at(shown);
    if (label->font() != font)
        label->setFont(font);
    applied = shown;
}

const QFont& CarouselCell::ScaledLabel::measuringFont() const
{
    return applied == shown ? label->font() : fonts.at(shown);
}

void CarouselCell::ScaledLabel::setColour(const QColor& wanted)
{
    if (colour == wanted)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, wanted);
    label->setPalette(palette);
    colour = wanted;
}

QSizeF CarouselCell::ScaledLabel::fittingSize()
{
    const QString text = label->text();
    if (text.isEmpty())
        return {0, 0};
    auto key = std::make_pair(text, shown);
    if (const auto it = fitting.find(key); it != fitting.end())
        return it->second;
    const QFont& font = measuringFont();
    const QFontMetricsF metrics(font);
    const double spacing = font.letterSpacing() * text.size();
    const QSizeF size(std::ceil(metrics.horizontalAdvance(text) + spacing) + 1, std::ceil(metrics.height()));
    // A cell shows many cards over a long list; keep the cache to a few texts at a few sizes.
    if (fitting.size() >= 32)
        fitting.clear();
    fitting.emplace(std::move(key), size);
    return size;
}

double CarouselCell::ScaledLabel::wrappedHeight(double width, int lines)
{
    const QString text = label->text();
    if (text.isEmpty())
        return 0;
    auto key = std::make_tuple(text, shown, width);
    if (const auto it = wrapped.find(key); it != wrapped.end())
        return it->second;
    const QFontMetricsF metrics(measuringFont());
    const double full = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    const double height = std::min(full, lines * metrics.lineSpacing());
    // A zoom passes through many widths; keep the cache to the few a cell rests at.
    if (wrapped.size() >= 32)
        wrapped.clear();
    wrapped.emplace(std::move(key), height);
    return height;
}

CarouselCell::CarouselCell(QWidget* parent)
    : QWidget(parent)
    , m_addCardLocalizedText(L10n(QStringLiteral("FUNDING_INSTRUMENT_ADD_DEBIT_OR_CREDIT")).text())
    , m_balanceLocalizedText(L10n(QStringLiteral("FUNDING_INSTRUMENT_BALANCE_LABEL")).text())
    , m_padding(Paysheet::config().gridSize)
    , m_backgroundImage(new ui::ImageView(this))
    , m_cardImage(new ui::ImageView(this))
    , m_viewModel(std::make_unique<CarouselCellVM>(this))
{
    ui::setTypeName(this, typeId());
    setObjectName(QStringLiteral("CarouselCell"));
    setAttribute(Qt::WA_TranslucentBackground);
    const PaysheetConfig& config = Paysheet::config();
    m_badgeWidth = m_viewModel->preferredWidth();

    m_backgroundImage->setObjectName(QStringLiteral("backgroundImage"));
    m_backgroundImage->setImage(FIModel::defaultCardImage());
    m_backgroundImage->setCornerRadius(config.gridSize);
    m_cardImage->setObjectName(QStringLiteral("cardImage"));
    m_cardImage->setCornerRadius(config.gridSize);
    for (auto* view : {m_backgroundImage, m_cardImage})
        view->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_notificationLabel = makeLabel(this, QStringLiteral("notificationLabel"), config.secondaryFont);
    m_notificationLabel->setAlignment(Qt::AlignCenter);
    m_notificationLabel->setText(m_viewModel->expiredNotification());
    m_notificationLabel->hide();

    m_preferredView = new CarouselPreferredView(this);
    m_starImageView = new ui::ImageView(this);
    m_starImageView->setObjectName(QStringLiteral("starImageView"));
    m_starImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_starImageView->setImage(m_viewModel->isPreferred() ? m_viewModel->preferredImageOn() : m_viewModel->preferredImageOff());
    // A card rests zoomed in the middle or plain beside it, and a reused cell goes back and forth
    // between the cards on either side: each of those pictures is drawn once, not on every settle.
    for (auto* view : {m_backgroundImage, m_cardImage, m_starImageView})
        view->setKeptDrawings(2);

    m_primaryLabel = makeLabel(this, QStringLiteral("primaryLabel"), config.quaternaryFont);
    m_secondaryLabel = makeLabel(this, QStringLiteral("secondaryLabel"), config.tertiaryFont);
    m_bankNameLabel = makeLabel(this, QStringLiteral("bankNameLabel"), config.tertiaryFont);
    m_bankNameLabel->setAlignment(Qt::AlignCenter);
    m_bankNameLabel->hide();
    m_addCardLabel = makeLabel(this, QStringLiteral("addCardLabel"), config.secondaryFont);
    m_addCardLabel->setAlignment(Qt::AlignCenter);
    m_addCardLabel->hide();
    for (QLabel* label : {m_primaryLabel, m_secondaryLabel, m_bankNameLabel, m_addCardLabel}) {
        m_scaled[std::size_t(labelType(label))].label = label;
        m_scaled[std::size_t(labelType(label))].setBase(label->font());
    }

    ui::addTapGesture(m_preferredView->starTappedGestureView(), {.action = [this](const ui::Tap&) { starTapped(); }});
    resize(int(config.carouselImageSize.width() + overhang().right()), int(config.carouselImageSize.height()));
    layoutLabels();
}

CarouselCell::LabelType CarouselCell::labelType(const QLabel* label) const
{
    if (label == m_secondaryLabel)
        return LabelType::secondary;
    if (label == m_bankNameLabel)
        return LabelType::bankName;
    if (label == m_addCardLabel)
        return LabelType::addCard;
    return LabelType::primary;
}

CarouselCell::ScaledLabel& CarouselCell::scaled(LabelType type)
{
    return m_scaled[std::size_t(type)];
}

CarouselCell::~CarouselCell()
{
    if (auto running = std::move(m_starAnimation))
        running->stop();
}

QMarginsF CarouselCell::overhang()
{
    return {0, 0, Paysheet::config().gridSize, 0};
}

double CarouselCell::desiredHeight()
{
    const QRectF card = Paysheet::config().carouselImageSize;
    double height = card.height();
    // The notice goes under the card, as wide as the card.
    if (!m_notificationLabel->isHidden())
        height += requiredHeight(m_notificationLabel, QRectF(0, 0, card.width(), 0)) + m_padding;
    return height;
}

void CarouselCell::configure(const std::shared_ptr<FIModel>& model, int index)
{
    m_viewModel->setIndex(index);
    m_model = model;
    if (!model) {
        layoutLabels();
        return;
    }
    m_starImageView->setImage(model->preferred() ? image(ImageAsset::starOn) : image(ImageAsset::starOff));
    m_preferredView->setHidden(!model->showPreferred());
    m_starImageView->setHidden(!model->showPreferred());
    // The add-card entry draws its own outline; the generic card behind it would show through.
    m_backgroundImage->setHidden(model->buttonCTADescriptor() == ButtonStateKey::addCard);
    if (model->buttonCTADescriptor() == ButtonStateKey::addCard) {
        m_addCardLabel->show();
        fillLabel(LabelType::addCard, m_addCardLocalizedText, false);
    }
    m_cardImage->setImage(model->image());
    setLabels(*model);
    layoutLabels();
}

void CarouselCell::prepareForReuse()
{
    m_model.reset();
    m_cardImage->setImage({});
    m_starImageView->setImage({});
    fillLabel(LabelType::primary, {}, false);
    fillLabel(LabelType::secondary, {}, false);
    fillLabel(LabelType::addCard, {}, false);
    m_bankNameLabel->hide();
    // No layout here: a reused cell is configured next, and that lays it out once.
}

void CarouselCell::setLabel(LabelType type, const QString& text, bool isBackgroundDark)
{
    fillLabel(type, text, isBackgroundDark);
    layoutLabels();
}

// One label's text and colour, without the layout: a card sets several at once and lays out once.
void CarouselCell::fillLabel(LabelType type, const QString& text, bool isBackgroundDark)
{
    const ColorSheet& sheet = Paysheet::config().colorSheet;
    const QColor textColor = color(sheet, ColorType::label, isBackgroundDark ? DualModeColor::Mode::dark : DualModeColor::Mode::light);
    Analytics::track(TrackingEventName::cardTextColorChoice, CodeLocation::here("setLabel(_:text:isBackgroundDark:)"),
        isBackgroundDark ? TrackingOutcome::dark : TrackingOutcome::light, TrackingState::review);
    QLabel* label = nullptr;
    QColor shown = textColor;
    switch (type) {
    case LabelType::primary: label = m_primaryLabel; break;
    case LabelType::secondary: label = m_secondaryLabel; break;
    case LabelType::bankName: label = m_bankNameLabel; break;
    case LabelType::addCard:
        label = m_addCardLabel;
        shown = color(sheet, ColorType::primary);
        break;
    }
    // Instrument names and digits come from the server: plain text, never markup.
    setPlainText(label, text);
    // An emptied label (a cell going back to the pool) draws no colour; it takes one with its next text.
    if (!text.isEmpty())
        scaled(type).setColour(shown);
}

void CarouselCell::setLabels(const FIModel& model)
{
    const auto& option = model.data();
    if (!option)
        return;
    const FundingInstrument& instrument = option->fundingInstrument();
    const auto type = instrument.type();
    if (!type)
        return;
    const bool dark = model.isBackgroundDark();
    switch (*type) {
    case FundingInstrumentType::bankAccount:
        fillLabel(LabelType::bankName, QString::fromStdString(instrument.name().value_or("")), dark);
        m_bankNameLabel->show();
        setCardLabels(model);
        break;
    case FundingInstrumentType::creditCard:
        fillLabel(LabelType::primary, model.subTypeText().toUpper(), dark);
        setCardLabels(model);
        break;
    case FundingInstrumentType::providerBalance: {
        if (const auto& key = option->plans().soloPlan().id()) {
            QString code;
            if (const Plan* plan = option->planWithId(*key); plan && !plan->fundingSources().empty())
                code = QString::fromStdString(plan->fundingSources().front().amount().currencyCode().value_or(""));
            fillLabel(LabelType::primary, code, dark);
        }
        fillLabel(LabelType::bankName, QStringLiteral("\n\n") + m_balanceLocalizedText, dark);
        m_bankNameLabel->show();
        break;
    }
    default: break;
    }
}

void CarouselCell::setCardLabels(const FIModel& model)
{
    const auto& digits = model.data()->fundingInstrument().lastDigits();
    if (!digits)
        return;
    fillLabel(LabelType::primary, model.subTypeText().toUpper(), model.isBackgroundDark());
    fillLabel(LabelType::secondary, bullets + QString::fromStdString(*digits), model.isBackgroundDark());
    ScaledLabel& secondary = scaled(LabelType::secondary);
    QFont base = secondary.base;
    base.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    secondary.setBase(base);
}

void CarouselCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRectF card = Paysheet::config().carouselImageSize;
    const QMarginsF over = overhang();
    m_scale = width() / (card.width() + over.left() + over.right());
    layoutLabels();
}

// Frames in the cell at scale 1 follow the card's fixed layout: picture at the top, centred; badge and
// star one grid unit down, reaching `rightOffset` past the picture's right edge; bank name and add-card
// caption centred at 80 % of the width; the two card lines in the lower left corner, 12 points in.
void CarouselCell::layoutLabels()
{
    const double s = m_scale;
    const PaysheetConfig& config = Paysheet::config();
    const double g = config.gridSize;
    const QRectF base = config.carouselImageSize;
    const QMarginsF over = overhang();
    const QRectF card(over.left() * s, over.top() * s, base.width() * s, base.height() * s);

    ui::setFrame(m_backgroundImage, card);
    ui::setFrame(m_cardImage, card);
    m_cardImage->setCornerRadius(g * s);
    m_backgroundImage->setCornerRadius(g * s);

    const double right = card.right() + m_preferredView->rightOffset() * s;
    const QRectF badge(right - m_badgeWidth * s, card.top() + g * s, m_badgeWidth * s, 18 * s);
    m_preferredView->place(badge, s);
    ui::setFrame(m_starImageView, QRectF(right - 3 * g * s, badge.center().y() - 6.5 * s, 3 * g * s, 13 * s));

    for (ScaledLabel& label : m_scaled)
        label.applyScale(s);
    const double wide = card.width() * 0.8;
    const double bankHeight = std::min(scaled(LabelType::bankName).wrappedHeight(wide, 3), card.height() * 0.7);
    ui::setFrame(m_bankNameLabel, QRectF(card.center().x() - wide / 2, card.center().y() - bankHeight / 2, wide, bankHeight));
    ui::setFrame(m_addCardLabel, QRectF(card.center().x() - wide / 2, card.top(), wide, card.height()));

    const QSizeF second = scaled(LabelType::secondary).fittingSize();
    const QRectF secondary(card.left() + 1.5 * g * s, card.bottom() - 1.5 * g * s - second.height(), second.width(), second.height());
    ui::setFrame(m_secondaryLabel, secondary);
    const QSizeF first = scaled(LabelType::primary).fittingSize();
    ui::setFrame(m_primaryLabel, QRectF(secondary.left(), secondary.top() - first.height(), first.width(), first.height()));
}

void CarouselCell::starTapped()
{
    animateStar();
    TrackUser::cardPreferenceClicked(std::nullopt, CodeLocation::here("starTapped"));
}

void CarouselCell::animateStar()
{
    if (m_starIsAnimating)
        return;
    m_starIsAnimating = true;
    m_tappedIndex = m_viewModel->index();
    m_tappedModel = m_model;
    const double d = m_viewModel->duration();
    const double from = m_viewModel->preferredWidth();
    const double to = m_viewModel->prefExpandedWidth();
    m_starImageView->setImage(image(ImageAsset::starOn));
    QPointer<CarouselCell> self(this);
    m_starAnimation = ui::Animation::run(platform::seconds(d), ui::Curve::easeOut,
        [self, from, to](double p) {
            if (!self)
                return;
            self->m_badgeWidth = from + (to - from) * p;
            self->layoutLabels();
        },
        [self, d](bool) {
            if (!self)
                return;
            QLabel* label = self->m_preferredView->preferredLabel();
            self->m_starAnimation = ui::Animation::run(platform::seconds(d), ui::Curve::easeInOut,
                [label = QPointer<QLabel>(label)](double p) {
                    if (label)
                        ui::setAlpha(label, p);
                },
                [self](bool) {
                    if (self)
                        self->collapseStar();
                });
        });
}

void CarouselCell::collapseStar()
{
    const double d = m_viewModel->duration();
    const double from = m_viewModel->prefExpandedWidth();
    const double to = m_viewModel->preferredWidth();
    QPointer<CarouselCell> self(this);
    QPointer<QLabel> label = m_preferredView->preferredLabel();
    m_starAnimation = ui::Animation::run(platform::seconds(d), ui::Curve::easeIn,
        [label](double p) {
            if (label)
                ui::setAlpha(label, 1 - p);
        },
        [self, d, from, to](bool) {
            if (!self)
                return;
            self->m_starAnimation = ui::Animation::run(platform::seconds(d), ui::Curve::easeIn,
                [self, from, to](double p) {
                    if (!self)
                        return;
                    self->m_badgeWidth = from + (to - from) * p;
                    self->layoutLabels();
                },
                [self](bool) {
                    if (self)
                        self->finishStar();
                });
        },
        platform::seconds(m_viewModel->delay()));
}

void CarouselCell::finishStar()
{
    m_starIsAnimating = false;
    m_starAnimation.reset();
    const auto tapped = m_tappedModel.lock();
    // The cell may have been handed another card while the star played (the strip scrolled on): the
    // card that was tapped is the only one that may become preferred.
    if (!tapped || tapped != m_model || m_tappedIndex != m_viewModel->index() || isHidden()) {
        log(LogLevel::log, {QStringLiteral("Star tap dropped: the card tapped at index %1 is no longer shown by its cell").arg(m_tappedIndex)},
            LogAudience::firstParty, LogGating::release);
        return;
    }
    Events::fire(EventTypeData::uiClearPreferredCards{});
    Events::fire(EventTypeData::uiSetCardAsPreferred{.atPosition = m_tappedIndex});
}

} // namespace molvan
