#include "ui/funding/CarouselDataSource.h"

#include "analytics/Analytics.h"
#include "analytics/TrackUser.h"
#include "events/Events.h"
#include "lifecycle/EngineServices.h"
#include "lifecycle/GraphQLMutationState.h"
#include "lifecycle/State.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/CollectionView.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselImageCache.h"
#include "ui/funding/CarouselView.h"

#include <mutex>

namespace molvan {

namespace {

std::function<ButtonStateKey()>& buttonStateProvider()
{
    static std::function<ButtonStateKey()> provider;
    return provider;
}

std::optional<CartIntent> intentOf(const CheckoutSession& session)
{
    if (!session.cart())
        return CartIntent::none;
    return rawValues(CartIntent{}).fromRaw(session.cart()->intent()).value_or(CartIntent::none);
}

QString text(const std::optional<std::string>& value)
{
    return QString::fromStdString(value.value_or(""));
}

} // namespace

std::shared_ptr<CarouselDataSource> CarouselDataSource::create()
{
    std::shared_ptr<CarouselDataSource> source(new CarouselDataSource);
    source->requestData();
    source->registerListeners();
    return source;
}

void CarouselDataSource::setDefaultButtonStateProvider(std::function<ButtonStateKey()> provider)
{
    buttonStateProvider() = std::move(provider);
}

ButtonStateKey CarouselDataSource::defaultButtonState()
{
    if (const auto& provider = buttonStateProvider())
        return provider();
    // The web button's props decide when there are any; otherwise the pay mode the mutation state took
    // from this same payload (it hears each payload before the data source does).
    if (auto engine = EngineServices::current())
        if (auto props = engine->setProps())
            return props->commit ? ButtonStateKey::payNow : ButtonStateKey::continue_;
    const auto& selections = State::shared()->mutationState();
    return selections && selections->payMode() == PayMode::payNow ? ButtonStateKey::payNow : ButtonStateKey::continue_;
}

FIModelPtr CarouselDataSource::card(int index) const
{
    if (index < 0 || index >= int(m_fiList.size()))
        return nullptr;
    return m_fiList[std::size_t(index)];
}

void CarouselDataSource::requestData()
{
    std::weak_ptr<CarouselDataSource> weak = weak_from_this();
    Events::listenFor<EventTypeData::gqlPayload>(payloadListenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            if (auto self = weak.lock())
                self->build(payload);
        });
}

void CarouselDataSource::registerListeners()
{
    auto self = shared_from_this();
    Events::listenFor<EventTypeData::uiSetCardAsPreferred>(setPreferredListenerId, EventPlayback::lastSuccessful,
        [self](const EventTypeData::uiSetCardAsPreferred& event, const ErrorPtr&) {
            const int position = event.atPosition;
            dispatch::onMain([&] { self->setPreferredFI(position); }, dispatch::Turn::wait);
        });
    Events::listenFor<EventTypeData::uiClearPreferredCards>(clearPreferredListenerId, EventPlayback::lastSuccessful,
        [self](const EventTypeData::uiClearPreferredCards&, const ErrorPtr&) {
            dispatch::onMain([&] { self->clearPreferredCards(); }, dispatch::Turn::wait);
        });
}

void CarouselDataSource::build(const EventTypeData::gqlPayload& payload)
{
    ++m_generation;
    const bool hadCards = !m_fiList.empty();
    m_fiList.clear();

    if (payload.result && *payload.result) {
        const std::shared_ptr<const UserCheckoutResult>& result = *payload.result;
        const CheckoutSession& session = result->data().checkoutSession();
        const auto intent = intentOf(session);
        if (session.fundingOptions().empty())
            log(LogLevel::warn, {"Funding carousel: the checkout session has no funding options; only the add-card entry is shown"},
                LogAudience::firstParty, LogGating::release);
        for (const FundingOption& option : session.fundingOptions()) {
            // The card shares the payload's ownership: the option lives as long as any card holding it.
            std::shared_ptr<const FundingOption> data(result, &option);
            const FundingInstrument& instrument = option.fundingInstrument();
            const auto type = instrument.type();
            if (!instrument.name()) {
                // A card needs its instrument's name; the rest of the list still makes cards, so the
                // strip never stops short of its add-card entry.
                log(LogLevel::warn, {"Funding carousel: skipping funding option " + text(option.id()) + ": its instrument has no name"},
                    LogAudience::firstParty, LogGating::release);
                continue;
            }
            const bool preferred = instrument.isPreferred();
            const ButtonStateKey key = defaultButtonState();
            FIModelPtr card;
            if (!type) {
                log(LogLevel::warn, {"Skipping: " + text(instrument.name()) + " (no instrument type)"}, LogAudience::firstParty,
                    LogGating::release);
                continue;
            }
            switch (*type) {
            case FundingInstrumentType::bankAccount:
                card = std::make_shared<FIModel>(image(ImageAsset::bank), intent, preferred, true, data, key);
                break;
            case FundingInstrumentType::creditCard:
                card = FIModel::paymentCard(text(instrument.name()), intent, preferred, true, data, key);
                break;
            case FundingInstrumentType::providerBalance:
                card = std::make_shared<FIModel>(image(ImageAsset::balance), intent, preferred, true, data, key);
                break;
            case FundingInstrumentType::providerCredit:
                card = std::make_shared<FIModel>(image(ImageAsset::molVanCredit), intent, preferred, true, data, key);
                break;
            case FundingInstrumentType::incentive:
            case FundingInstrumentType::privateLabelCreditCard:
                log(LogLevel::log, {"Skipping: " + text(instrument.name())});
                continue;
            }
            m_fiList.push_back(std::move(card));
        }
        if (!m_fiList.empty())
            Events::fire(EventTypeData::FISelected{.index = 0, .model = m_fiList.front()});
    }

    m_fiList.push_back(std::make_shared<FIModel>(image(ImageAsset::addNewCard), CartIntent::none, false, false, nullptr,
        ButtonStateKey::addCard));
    Analytics::trackImpression(TrackingEventName::carouselShownSetupCarousel,
        CodeLocation("CarouselDataSource.cpp", "requestData()", __LINE__), TrackingOutcome::shown, TrackingState::review,
        std::nullopt, TrackingViewName::reviewYourInformationScreen, TrackingViewName::carouselView);
    requestPictures();
    // The strip always follows the list, also after the first build: a strip that was shown before the
    // payload arrived must not keep asking for the items it had.
    if (hadCards)
        reloadAndScrollToFirst();
    else if (auto* view = m_carouselView.data())
        view->reload();
}

void CarouselDataSource::requestPictures()
{
    const int generation = m_generation;
    std::weak_ptr<CarouselDataSource> weak = weak_from_this();
    for (const FIModelPtr& card : m_fiList) {
        if (!card->pictureURL())
            continue;
        std::weak_ptr<FIModel> weakCard = card;
        CarouselImageCache::picture(*card->pictureURL(), [weak, weakCard, generation](QImage picture) {
            auto self = weak.lock();
            auto target = weakCard.lock();
            if (!self || !target || picture.isNull() || self->m_generation != generation)
                return;
            target->setDownloadedPicture(std::move(picture));
            self->pictureArrived(target);
        });
    }
}

void CarouselDataSource::pictureArrived(const FIModelPtr& card)
{
    auto* view = m_carouselView.data();
    if (!view)
        return;
    for (std::size_t i = 0; i < m_fiList.size(); ++i)
        if (m_fiList[i] == card)
            view->reconfigureItem(int(i));
}

void CarouselDataSource::setPreferredFI(int index)
{
    const FIModelPtr chosen = card(index);
    if (!chosen) {
        log(LogLevel::warn, {QStringLiteral("Funding carousel: no card at position %1 (%2 cards); nothing marked preferred").arg(index).arg(m_fiList.size())},
            LogAudience::firstParty, LogGating::release);
        return;
    }
    chosen->setPreferred(true);
    if (const auto& selections = State::shared()->mutationState())
        selections->setPreferredFundingOption(chosen->data());
    if (auto* view = m_carouselView.data())
        view->reload();
}

void CarouselDataSource::clearPreferredCards()
{
    for (const FIModelPtr& entry : m_fiList) {
        if (!entry->preferred())
            continue;
        TrackUser::selectPreferredCard(entry->data() ? entry->data()->id().value_or("") : std::string(),
            CodeLocation("CarouselDataSource.cpp", "registerListeners()", __LINE__));
        entry->setPreferred(false);
    }
    log(LogLevel::log, {"clearing cards"});
    if (auto* view = m_carouselView.data())
        view->reload();
}

void CarouselDataSource::reloadAndScrollToFirst()
{
    if (auto* view = m_carouselView.data()) {
        view->reload();
        view->collectionView()->scrollToItem(0, false);
    }
}

QWidget* CarouselDataSource::cellForItem(ui::CollectionView& view, int index)
{
    auto* cell = static_cast<CarouselCell*>(view.dequeueReusableCell(QString::fromLatin1(reuseIdentifier), [] { return new CarouselCell; }));
    const FIModelPtr entry = card(index);
    if (!entry) {
        // The strip asked beyond the list (a late layout pass after a rebuild): an empty card, nothing read.
        log(LogLevel::warn, {QStringLiteral("Funding carousel: no card for item %1").arg(index)}, LogAudience::firstParty, LogGating::release);
        cell->configure(nullptr, index);
        return cell;
    }
    cell->configure(entry, index);
    log(LogLevel::log, {"Current Cell.index: ", cell->viewModel().index()}, LogAudience::firstParty, LogGating::debugging, "");
    log(LogLevel::log, {"Current IndexPath.row: ", index}, LogAudience::firstParty, LogGating::debugging, "");
    log(LogLevel::log, {"Index path is: ", index, " and preferred status is:\n",
                           L10n(entry->preferred() ? QStringLiteral("FUNDING_SELECTOR_CAROUSEL_YES") : QStringLiteral("FUNDING_SELECTOR_CAROUSEL_NO")).text()},
        LogAudience::firstParty, LogGating::debugging, "");
    return cell;
}

} // namespace molvan
