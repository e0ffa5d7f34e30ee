#include "ui/funding/CTAButton.h"

#include "events/Events.h"
#include "platform/log/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/foundation/I18n.h"
#include "ui/funding/FIModel.h"
#include "ui/paysheet/Paysheet.h"

#include <QFontMetricsF>

#include <algorithm>

namespace molvan {

namespace {

using A = ui::Attribute;

const QString homePageId = QStringLiteral("HomePage");

ButtonState stateOr(const PaysheetPage& page, ButtonStateKey key, const ButtonState& fallback)
{
    const auto it = page.buttonStates.find(key);
    return it != page.buttonStates.end() ? it->second : fallback;
}

void logRefused(const char* why)
{
    log(LogLevel::log, {std::string("Call-to-action tap ignored: ") + why}, LogAudience::firstParty, LogGating::debugging);
}

} // namespace

std::shared_ptr<CTAButton> CTAButton::create(const QRectF& frame)
{
    auto button = ui::makeShared<CTAButton>(frame);
    button->registerListeners();
    return button;
}

CTAButton::CTAButton(const QRectF& frame)
    : m_ctaState{QString(), CTAButtonColors::blue, [](const ButtonState&) {}}
    , m_currentPaysheetPage(UndefinedPage::instance())
    , m_frameHeight(frame.height())
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    ui::setTranslatesAutoresizingMask(this, false);
    ui::setFrame(this, frame);
    auto look = appearance();
    look.cornerRadius = frame.height() / 2;
    setAppearance(look);
    connect(this, &QAbstractButton::clicked, this, [this] { actionParser(); });
}

void CTAButton::registerListeners()
{
    // The bus holds the button weakly: after a reset drops the registry, an old button left on the bus
    // until its tables are emptied neither lives on nor acts.
    QPointer<CTAButton> weak(this);
    Events::listenFor<EventTypeData::uiPageWillChange>("ConfigureUIStep", EventPlayback::lastSuccessful,
        [weak](const EventTypeData::uiPageWillChange& change, const ErrorPtr&) {
            if (!weak)
                return;
            weak->pageWillChange(change.oldPage, change.newPage);
            weak->applyColors(weak->m_ctaState);
        });
    Events::listenFor<EventTypeData::FISelected>("Change button state base on current fi", EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            if (!weak || !selected.model)
                return;
            weak->updateState(selected.model);
            weak->applyColors(weak->m_ctaState);
        });
    Events::listenFor<EventTypeData::FICentered>("Change button state base on centered fi", EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FICentered& centered, const ErrorPtr&) {
            if (!weak || !centered.model)
                return;
            weak->updateState(centered.model);
            weak->applyColors(weak->m_ctaState);
        });
}

std::shared_ptr<const PaysheetPage> CTAButton::currentPaysheetPage() const
{
    if (auto page = m_currentPaysheetPage.lock())
        return page;
    return UndefinedPage::instance();
}

void CTAButton::pageWillChange(const std::shared_ptr<const ContentPage>& oldPage, const std::shared_ptr<const ContentPage>& newPage)
{
    auto next = std::dynamic_pointer_cast<const PaysheetPage>(newPage);
    if (!next)
        return;
    m_currentPaysheetPage = next;
    auto previous = std::dynamic_pointer_cast<const PaysheetPage>(oldPage);
    if (previous && previous->isSamePage(*next))
        return;
    // A new page: the button acts again.
    m_armed = true;
    if (next->id() == homePageId && m_latestModelSelected) {
        updateState(m_latestModelSelected);
        return;
    }
    setState(stateOr(*next, next->primaryButtonState, ButtonState::failed()));
}

void CTAButton::updateState(const std::shared_ptr<const FIModelBase>& model)
{
    m_latestModelSelected = model;
    const auto current = currentPaysheetPage();
    const PaysheetPage& page = *current;
    ButtonState primary = stateOr(page, page.primaryButtonState, ButtonState::failed());
    primary.buttonText = defaultButtonState() == ButtonStateKey::payNow ? I18n::payNow() : I18n::continueButton();
    if (model->buttonCTADescriptor() == ButtonStateKey::addCard)
        setState(stateOr(page, ButtonStateKey::addCard, primary));
    else
        setState(std::move(primary));
}

void CTAButton::setState(ButtonState state)
{
    m_ctaState = std::move(state);
    setTitle(m_ctaState.buttonText);
}

void CTAButton::applyColors(const ButtonState& state)
{
    const auto& config = Paysheet::config();
    const auto sheet = [&](ColorType type) { return color(config.colorSheet, type); };
    auto look = appearance();
    // Every scheme keeps its title at 4.5:1 or better against what it is drawn on, in both looks: the
    // filled schemes take fills that white reads on whatever the look (the brand blue is one, and the
    // panel's own colour, under a white title, would hide the failed state in the light look); the
    // bordered one draws on the panel in a blue that reads there.
    switch (state.buttonColor) {
    case CTAButtonColors::blue:
        look.background = sheet(ColorType::callToActionBlueButton0070BA);
        look.title = sheet(ColorType::buttonNormalText);
        look.borderWidth = 0;
        break;
    case CTAButtonColors::blueBorderOnly:
        look.background = sheet(ColorType::systemBackground);
        look.title = sheet(ColorType::primaryOnPanel);
        look.borderWidth = config.ctaBorderWidth;
        look.border = sheet(ColorType::primaryOnPanel);
        break;
    case CTAButtonColors::errorRed:
        look.background = sheet(ColorType::errorRed);
        look.title = sheet(ColorType::buttonNormalText);
        look.tint = sheet(ColorType::buttonNormalText);
        look.borderWidth = 0;
        break;
    }
    setAppearance(look);
}

void CTAButton::actionParser()
{
    if (!m_armed)
        return logRefused("the button already acted on this page");
    // The registry moves first and the button hears of it when the sheet's first phase ends: a tap in
    // between belongs to a page that is going away.
    if (Paysheet::currentPageIfAny()->id() != currentPaysheetPage()->id())
        return logRefused("a page change is under way");
    m_armed = false;
    const ButtonState state = m_ctaState;
    if (state.buttonAction)
        state.buttonAction(state);
}

double CTAButton::desiredHeight()
{
    // At least the room its constraints take (its own height, the gap below it and the bar's bottom
    // margin), so the footer never lets it reach over the rows above.
    const double grid = Paysheet::config().gridSize;
    return std::max(QFontMetricsF(font()).height() + 4 * grid, m_frameHeight + 2 * grid);
}

ui::ConstraintList CTAButton::contentConstraints(QWidget* host, const ContentPage& page)
{
    const auto& config = Paysheet::config();
    ui::ConstraintList list{
        ui::anchor(this, A::centerX).equalTo(ui::anchor(host, A::centerX)),
        ui::anchor(this, A::left).equalTo(ui::anchor(host, A::left), config.contentViewSideMargin),
        ui::anchor(this, A::right).equalTo(ui::anchor(host, A::right), -config.contentViewSideMargin),
        ui::anchor(this, A::height).equalTo(m_frameHeight),
    };
    auto legalese = page.getView(QStringLiteral("Legalese"), PaysheetSection::footer);
    QWidget* legal = legalese ? legalese->contentView() : nullptr;
    if (legal && legal->parentWidget() == host)
        list.push_back(ui::anchor(this, A::bottom).equalTo(ui::anchor(legal, A::top), -config.gridSize));
    else
        list.push_back(ui::anchor(this, A::bottom).equalTo(ui::marginsAnchor(host, A::bottom), -config.gridSize));
    return list;
}

} // namespace molvan
