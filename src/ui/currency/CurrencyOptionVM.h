#pragma once

#include "ui/currency/CurrencyChoice.h"
#include "ui/foundation/ViewModel.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

namespace molvan {

class CheckoutSession;

// The model of the currency option page: the two currency codes the buyer can pay in, the two amounts,
// the spread, and which conversion is shown (true: the payment service converts and the buyer pays the
// converted amount in their own currency; false: the card issuer converts the cart's total). The buyer's
// pick leaves only as uiCurrencyConversionChanged, which the session's selections record; the model
// follows that event whoever fired it, and on a card selection it shows the conversion the row records
// for the card, so this page never shows a choice other than the one the approval will carry.
//
//   auto model = CurrencyOptionVM::create(view);    // `view` is a ViewModelView widget, held weakly
//   model->conversionChanged(false);               // the buyer picked the card issuer's conversion
class CurrencyOptionVM final : public ViewModel, public std::enable_shared_from_this<CurrencyOptionVM> {
public:
    static constexpr const char* listenerId = "MolvanCheckoutInternal.CurrencyOptionVM";

    [[nodiscard]] static std::shared_ptr<CurrencyOptionVM> create(QWidget* delegate);

    [[nodiscard]] bool useMolvan() const { return m_useMolvan; }
    [[nodiscard]] const QString& cartCurrency() const { return m_texts.cartCurrency; }
    [[nodiscard]] const QString& userCurrency() const { return m_texts.userCurrency; }
    [[nodiscard]] const QString& cartAmount() const { return m_texts.cartAmount; }
    [[nodiscard]] const QString& userAmount() const { return m_texts.userAmount; }
    [[nodiscard]] const QString& spreadString() const { return m_texts.spreadString; }

    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] QString conversionText() const;
    [[nodiscard]] QString smallPrintText() const;
    [[nodiscard]] QColor smallPrintColor() const;

    void update(const CurrencyConversion& conversion);
    void handle(const CheckoutSession& session);
    // Announces the buyer's pick on the bus; nothing is sent to the server.
    void conversionChanged(bool useMolvan);

    CurrencyOptionVM(const CurrencyOptionVM&) = delete;
    CurrencyOptionVM& operator=(const CurrencyOptionVM&) = delete;

private:
    explicit CurrencyOptionVM(QWidget* delegate);
    void registerListeners();
    void refreshView();

    bool m_useMolvan = true;
    currency::ConversionTexts m_texts;
    QPointer<QWidget> m_delegate;
    bool m_registering = false;
};

} // namespace molvan
