#include "ui/currency/CurrencyVM.h"

#include "analytics/Analytics.h"
#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "ui/currency/CurrencyChoice.h"
#include "ui/currency/CurrencyView.h"
#include "ui/foundation/L10n.h"

namespace molvan {

std::shared_ptr<CurrencyVM> CurrencyVM::create(QWidget* view)
{
    std::shared_ptr<CurrencyVM> model(new CurrencyVM(view));
    model->registerListeners();
    return model;
}

CurrencyVM::CurrencyVM(QWidget* view)
    : m_spreadString(currency::unavailableText())
    , m_convertedAmount(currency::unavailableText())
    , m_unconvertedAmount(currency::unavailableText())
    , m_view(view)
{
}

void CurrencyVM::setUseMolvan(bool useMolvan)
{
    const bool changed = useMolvan != m_useMolvan;
    m_useMolvan = useMolvan;
    // While the bus replays stored events into a new model, the selections already hold the newest
    // choice; an older replayed one must not overwrite it.
    if (changed && !m_registering)
        currency::recordChoice(useMolvan);
}

QString CurrencyVM::amountText() const
{
    if (m_useMolvan)
        return m_spreadString;
    return L10n(QStringLiteral("CONVERSION_TOTAL_BEFORE_CONVERTING")).text() + QLatin1Char(' ') + m_unconvertedAmount;
}

void CurrencyVM::registerListeners()
{
    const std::weak_ptr<CurrencyVM> weak = weak_from_this();
    m_registering = true;
    Events::listenFor<EventTypeData::gqlPayload>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            const auto self = weak.lock();
            if (!self || !payload.result || !*payload.result)
                return;
            self->handle((*payload.result)->data().checkoutSession());
        });
    Events::listenFor<EventTypeData::uiCurrencyConversionChanged>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::uiCurrencyConversionChanged& changed, const ErrorPtr&) {
            if (const auto self = weak.lock())
                self->choiceChanged(changed.value);
        });
    Events::listenFor<EventTypeData::FISelected>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            if (const auto self = weak.lock())
                self->cardSelected(selected.model.get());
        });
    m_registering = false;
    // A model made after events were stored shows what the approval would carry now.
    if (const auto recorded = currency::recordedChoice())
        m_useMolvan = *recorded;
}

void CurrencyVM::handle(const CheckoutSession& session)
{
    const Plan* plan = session.selectedPlan();
    if (!plan && !session.fundingOptions().empty() && !session.fundingOptions().front().allPlans().empty())
        plan = &session.fundingOptions().front().allPlans().front();
    const CurrencyConversion* conversion = plan && plan->currencyConversion() ? &*plan->currencyConversion() : nullptr;
    m_convertedAmount = currency::orUnavailable(conversion ? currency::text(conversion->converted().currencyFormatSymbolISOCurrency()) : QString());
    updateSpreadString(conversion);
    m_unconvertedAmount = currency::orUnavailable(session.cart() ? currency::text(session.cart()->total().currencyFormatSymbolISOCurrency()) : QString());
    // A cart that is neither an order nor an authorisation has no seventy-two-hour page, whatever card
    // of an earlier cart was selected. (An order's cart is left to its cards: the carousel may have
    // selected one already, its selection heard before this payload listener.)
    if (!currency::isOrderOrAuthorize(session))
        m_hasOrderOrAuthorizeIntent = false;
    // The session's selections took the payload's conversion before this listener (they hear a payload
    // first); the row shows that one.
    if (const auto recorded = currency::recordedChoice(); recorded && !m_registering)
        m_useMolvan = *recorded;
    refreshView();
}

void CurrencyVM::choiceChanged(bool useMolvan)
{
    setUseMolvan(useMolvan);
    refreshView();
    if (m_data && m_data->rate()) {
        Analytics::trackImpression(TrackingEventName::updatedConversionrateAndAmountPaidShown,
            CodeLocation::here("registerListeners()"), TrackingOutcome::updated, TrackingState::currencyConversion,
            "convertedRate: " + *m_data->rate() + " convAmount: " + m_convertedAmount.toStdString(),
            TrackingViewName::reviewYourInformationScreen, TrackingViewName::currencyConversionView);
    }
}

void CurrencyVM::cardSelected(const FIModelBase* card)
{
    const CurrencyConversion* conversion = currency::firstPlanConversion(card);
    if (!conversion) {
        setData(std::nullopt);
        // The approval carries the selected card's plan, which offers no conversion: none is sent.
        if (!m_registering)
            currency::recordChoice(std::nullopt);
        return;
    }
    // The row leads to the page of the card it shows: an order's or authorisation's card to the
    // seventy-two-hour page, any other card to the plain choice.
    m_hasOrderOrAuthorizeIntent = currency::isOrderOrAuthorize(card);
    setData(*conversion);
    m_useMolvan = currency::usesMolvan(*conversion);
    // Recorded even when the flag did not change: the selections may still hold the payload's plan's
    // conversion, and what the row shows is what must be sent.
    if (!m_registering)
        currency::recordChoice(m_useMolvan);
    update(*conversion);
    Analytics::trackImpression(TrackingEventName::currencyOptionsShown, CodeLocation::here("registerListeners()"),
        TrackingOutcome::shown, TrackingState::review, std::nullopt, TrackingViewName::reviewYourInformationScreen,
        TrackingViewName::currencyConversionView);
}

void CurrencyVM::update(const CurrencyConversion& conversion)
{
    m_convertedAmount = currency::orUnavailable(currency::text(conversion.converted().currencyFormatSymbolISOCurrency()));
    updateSpreadString(&conversion);
    refreshView();
    if (m_data && m_data->canChangeConversionType()) {
        Analytics::trackImpression(TrackingEventName::currencyConversionViewShown, CodeLocation::here("update(conversion:)"),
            TrackingOutcome::shown, TrackingState::currencyConversion, std::nullopt,
            TrackingViewName::reviewYourInformationScreen, TrackingViewName::currencyConversionView);
    }
}

void CurrencyVM::updateSpreadString(const CurrencyConversion* conversion)
{
    if (conversion)
        m_spreadString = currency::spreadText(*conversion);
}

void CurrencyVM::setData(std::optional<CurrencyConversion> data)
{
    m_data = std::move(data);
    if (auto* row = qobject_cast<CurrencyView*>(m_view.data()))
        row->setCurVisibility(m_data.has_value());
}

void CurrencyVM::refreshView()
{
    if (auto* view = dynamic_cast<ViewModelView*>(m_view.data()))
        view->updateData();
}

} // namespace molvan
