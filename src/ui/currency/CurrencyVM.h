#pragma once

#include "models/funding/CurrencyConversion.h"
#include "ui/foundation/ViewModel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace molvan {

class CheckoutSession;
class FIModelBase;

// The model of the home page's currency row: the selected card's conversion, its spread and amounts,
// whether the cart is an order or an authorisation, whether the row shows, and the buyer's choice
// between the payment service's conversion and the card issuer's. The choice it holds is the choice the
// approval carries: it records it in the session's selections whenever a card is selected or the buyer
// chooses, so the row, the pages and the request never disagree.
//
// The row makes it with create(), which registers its listeners (replaying what the bus holds) before
// it returns; refreshes asked for during that replay reach a row that holds no model yet, and the row
// refreshes itself once it has stored it.
//
//   m_viewModel = CurrencyVM::create(this);   // `this` is the row: a ViewModelView, maybe a CurrencyView
//   label->setText(m_viewModel->amountText());
class CurrencyVM final : public ViewModel, public std::enable_shared_from_this<CurrencyVM> {
public:
    static constexpr const char* listenerId = "MolvanCheckoutInternal.CurrencyVM";

    // `view` is held weakly; it is refreshed through ViewModelView, and, when it is a CurrencyView, its
    // visibility follows whether a conversion is held.
    [[nodiscard]] static std::shared_ptr<CurrencyVM> create(QWidget* view);

    [[nodiscard]] bool useMolvan() const { return m_useMolvan; }
    // Stores the choice; a change is recorded in the session's selections.
    void setUseMolvan(bool useMolvan);

    [[nodiscard]] const QString& spreadString() const { return m_spreadString; }
    [[nodiscard]] const QString& convertedAmount() const { return m_convertedAmount; }
    [[nodiscard]] const QString& unconvertedAmount() const { return m_unconvertedAmount; }
    [[nodiscard]] bool hasOrderOrAuthorizeIntent() const { return m_hasOrderOrAuthorizeIntent; }
    // The selected card's first-plan conversion; absent hides the row.
    [[nodiscard]] const std::optional<CurrencyConversion>& data() const { return m_data; }
    [[nodiscard]] bool canChangeConversionType() const { return m_data && m_data->canChangeConversionType(); }

    // The spread for the payment service's conversion; the total before converting for the issuer's.
    [[nodiscard]] QString amountText() const;

    void handle(const CheckoutSession& session);
    void update(const CurrencyConversion& conversion);
    // The spread guard; an absent conversion leaves the spread as it is.
    void updateSpreadString(const CurrencyConversion* conversion);

    CurrencyVM(const CurrencyVM&) = delete;
    CurrencyVM& operator=(const CurrencyVM&) = delete;

private:
    explicit CurrencyVM(QWidget* view);
    void registerListeners();
    void cardSelected(const FIModelBase* card);
    void choiceChanged(bool useMolvan);
    void setData(std::optional<CurrencyConversion> data);
    void refreshView();

    bool m_useMolvan = true;
    QString m_spreadString;
    QString m_convertedAmount;
    QString m_unconvertedAmount;
    QPointer<QWidget> m_view;
    bool m_hasOrderOrAuthorizeIntent = false;
    std::optional<CurrencyConversion> m_data;
    bool m_registering = false;
};

} // namespace molvan
