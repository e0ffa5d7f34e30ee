#include "ui/funding/SplitBalanceVM.h"

#include "events/Events.h"
#include "models/funding/FundingOption.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/log/Log.h"
#include "ui/foundation/AttributedString.h"
#include "ui/foundation/L10n.h"

#include <algorithm>

namespace molvan {

namespace {

// Our own format filled with text from the payload in one pass: a currency text holding "%@" or
// "%1$@" stays as it is.
QString fill(const QString& key, const QString& argument)
{
    return AttributedString::format(AttributedString(L10n(key).text()), {AttributedString(argument)}).string();
}

QString orMissing(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : L10n(QStringLiteral("BALANCE_MISSING")).text();
}

void trace(std::initializer_list<LogItem> items)
{
    log(LogLevel::trace, items, LogAudience::firstParty, LogGating::debugging);
}

} // namespace

std::shared_ptr<SplitBalanceVM> SplitBalanceVM::create(ViewModelView* view)
{
    std::shared_ptr<SplitBalanceVM> model(new SplitBalanceVM(view));
    model->registerListeners();
    return model;
}

void SplitBalanceVM::registerListeners()
{
    std::weak_ptr<SplitBalanceVM> weak = weak_from_this();
    Events::listenFor<EventTypeData::gqlPayload>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            auto self = weak.lock();
            if (self && payload.result && *payload.result)
                self->update(*payload.result);
        });
    Events::listenFor<EventTypeData::sdkShutdown>(shutdownListenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::sdkShutdown&, const ErrorPtr&) {
            if (auto self = weak.lock(); self && self->m_view)
                self->m_view->resetState();
        });
}

void SplitBalanceVM::update(const std::shared_ptr<const UserCheckoutResult>& result)
{
    // A payload replaces everything an earlier one built; the view applies the selected card again.
    m_balances.clear();
    m_idStore.clear();
    m_selectedRowStorage.clear();
    if (result)
        buildStore(result->data().checkoutSession(), result);
    buildBalanceEntries();
    if (m_view)
        m_view->updateData();

    std::string ids;
    std::string currencies;
    for (const auto& [currency, stored] : m_idStore) {
        ids += (ids.empty() ? "" : ", ") + stored.fundingInstrumentId.value_or("nil");
        currencies += (currencies.empty() ? "" : ", ") + currency;
    }
    trace({"THESE ARE THE SPLITBALANCE ID's STORED: ", ids});
    trace({"THESE ARE THE SPLITBALANCE CURRENCIES STORED: ", currencies});
    trace({"THESE ARE THE # OF BALANCE ENTRIES: ", m_balances.size()});
}

void SplitBalanceVM::buildStore(const CheckoutSession& session, const std::shared_ptr<const UserCheckoutResult>& owner)
{
    for (const FundingOption& option : session.fundingOptions())
        for (const Plan& split : option.plans().splitPlans())
            buildStore(split, option, owner);
}

StoredRow* SplitBalanceVM::row(const std::string& currency)
{
    auto it = std::find_if(m_idStore.begin(), m_idStore.end(), [&](const auto& entry) { return entry.first == currency; });
    return it == m_idStore.end() ? nullptr : &it->second;
}

void SplitBalanceVM::buildStore(const Plan& split, const FundingOption& option,
    const std::shared_ptr<const UserCheckoutResult>& owner)
{
    // Split plans arrive with their id only; the full plan is the option's plan of that id.
    if (!split.id())
        return;
    const Plan* full = option.planWithId(*split.id());
    if (!full)
        return;
    const PlanPtr plan(owner, full);
    for (const FundingSource& source : full->fundingSources()) {
        const auto& instrument = source.fundingInstrument();
        if (!instrument || instrument->name() != "BALANCE")
            continue;
        const Amount amount = source.amount();
        // A balance without a currency has no row to go in.
        if (!amount.currencyCode() || amount.currencyCode()->empty())
            continue;
        const std::string& currency = *amount.currencyCode();
        if (StoredRow* stored = row(currency)) {
            if (std::find(stored->plans.begin(), stored->plans.end(), plan) == stored->plans.end())
                stored->plans.push_back(plan);
            trace({"ADDED THE FOLLOWING KEY: ", full->id()});
            continue;
        }
        m_idStore.emplace_back(currency, StoredRow{
            .fundingInstrumentId = instrument->id(),
            .balanceMessage = fill(QStringLiteral("BALANCE_USE_YOUR_CURRENCY"), orMissing(amount.currencyFormatSymbolISOCurrency())),
            .disableMessage = fill(QStringLiteral("BALANCE_CURRENCY_DISALLOWED_ALERT"), orMissing(amount.currencyCode())),
            .plans = {plan},
        });
        trace({"CREATED A KEY AND ADDED THE FOLLOWING ID: ", *split.id()});
    }
}

void SplitBalanceVM::buildBalanceEntries()
{
    for (const auto& [currency, stored] : m_idStore) {
        m_balances.push_back(BalanceEntry{
            .plans = stored.plans,
            .message = stored.balanceMessage,
            .fundingInstrumentId = stored.fundingInstrumentId,
            .selected = true,
            .disabled = false,
            .disableMessage = stored.disableMessage,
        });
        if (stored.fundingInstrumentId)
            m_selectedRowStorage[*stored.fundingInstrumentId] = true;
    }
}

bool SplitBalanceVM::planMatches(const Plan& plan, int selectedCount) const
{
    int score = 0;
    bool named = false;
    for (const FundingSource& source : plan.fundingSources()) {
        const auto& instrument = source.fundingInstrument();
        if (!instrument || !instrument->id())
            continue;
        named = true;
        const auto it = m_selectedRowStorage.find(*instrument->id());
        score += it != m_selectedRowStorage.end() && it->second ? 1 : -1;
    }
    return named ? score == selectedCount : selectedCount == 0;
}

PlanPtr SplitBalanceVM::planForSelectedRows() const
{
    const int on = int(std::count_if(m_selectedRowStorage.begin(), m_selectedRowStorage.end(),
        [](const auto& entry) { return entry.second; }));
    for (const PlanPtr& plan : m_allPlans)
        if (plan && planMatches(*plan, on))
            return plan;
    return nullptr;
}

} // namespace molvan
