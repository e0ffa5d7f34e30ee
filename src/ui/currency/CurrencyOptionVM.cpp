#include "ui/currency/CurrencyOptionVM.h"

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "ui/currency/CurrencyChoice.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

std::shared_ptr<CurrencyOptionVM> CurrencyOptionVM::create(QWidget* delegate)
{
    std::shared_ptr<CurrencyOptionVM> model(new CurrencyOptionVM(delegate));
    model->registerListeners();
    return model;
}

CurrencyOptionVM::CurrencyOptionVM(QWidget* delegate)
    : m_delegate(delegate)
{
}

QString CurrencyOptionVM::titleText() const
{
    return L10n(m_useMolvan ? QStringLiteral("CONVERSION_YOU_WILL_PAY") : QStringLiteral("CONVERSION_TOTAL_BEFORE_CARD_ISSUER_CONVERSION"));
}

QString CurrencyOptionVM::amountText() const
{
    return currency::orUnavailable(m_useMolvan ? m_texts.userAmount : m_texts.cartAmount);
}

QString CurrencyOptionVM::conversionText() const
{
    if (!m_useMolvan)
        return {};
    return currency::formatted(L10n(QStringLiteral("CONVERSION_MOLVAN_CONVERSION_RATE_LABEL")), currency::orUnavailable(m_texts.spreadString));
}

QString CurrencyOptionVM::smallPrintText() const
{
    return L10n(m_useMolvan ? QStringLiteral("CONVERSION_CURRENCY_CONVERSION_SPREAD") : QStringLiteral("COVERSION_CONVERT_WITH_CARD_ISSUER_PROMT"));
}

QColor CurrencyOptionVM::smallPrintColor() const
{
    return color(Paysheet::config().colorSheet, m_useMolvan ? ColorType::primary : ColorType::secondaryLabel);
}

void CurrencyOptionVM::registerListeners()
{
    const std::weak_ptr<CurrencyOptionVM> weak = weak_from_this();
    m_registering = true;
    Events::listenFor<EventTypeData::gqlPayload>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            const auto self = weak.lock();
            if (!self || !payload.result || !*payload.result)
                return;
            self->handle((*payload.result)->data().checkoutSession());
            // The session's selections heard the payload first and took its plan's conversion.
            if (const auto recorded = currency::recordedChoice(); recorded && !self->m_registering)
                self->m_useMolvan = *recorded;
            self->refreshView();
        });
    Events::listenFor<EventTypeData::uiCurrencyConversionChanged>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::uiCurrencyConversionChanged& changed, const ErrorPtr&) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_useMolvan = changed.value;
            self->refreshView();
        });
    Events::listenFor<EventTypeData::FISelected>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::FISelected& selected, const ErrorPtr&) {
            const auto self = weak.lock();
            const CurrencyConversion* conversion = currency::firstPlanConversion(selected.model.get());
            if (!self || !conversion)
                return;
            // The conversion the row records for this card, not a fixed one.
            self->m_useMolvan = currency::usesMolvan(*conversion);
            self->update(*conversion);
        });
    m_registering = false;
    if (const auto recorded = currency::recordedChoice())
        m_useMolvan = *recorded;
}

void CurrencyOptionVM::update(const CurrencyConversion& conversion)
{
    m_texts.take(conversion);
    refreshView();
}

void CurrencyOptionVM::handle(const CheckoutSession& session)
{
    m_texts.take(session);
}

void CurrencyOptionVM::conversionChanged(bool useMolvan)
{
    Events::fire(EventTypeData::uiCurrencyConversionChanged{.value = useMolvan});
}

void CurrencyOptionVM::refreshView()
{
    if (auto* view = dynamic_cast<ViewModelView*>(m_delegate.data()))
        view->updateData();
}

} // namespace molvan
