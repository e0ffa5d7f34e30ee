#pragma once

#include "ui/currency/CurrencyChoice.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace molvan {

class CheckoutSession;
class SpacedTextLabel;

namespace ui {
class SegmentedControl;
}

// The body of the seventy-two-hour conversion page, which orders and authorisations get in place of the
// plain currency page: the two-segment picker, the title, the amount to pay, the conversion line, the
// small print and the rate-protection note, and a continue button back to the home page. It keeps its
// own state from the bus; a pick is announced as uiCurrencyConversionChanged, and the view redraws when
// it hears that event, whoever fired it. The buyer's currency shows the payment service's conversion
// (the "provider" layout), the cart's currency the card issuer's (the "vendor" layout).
//
//   auto view = SeventyTwoHourConversionView::create();   // the seventy-two-hour page makes it
class SeventyTwoHourConversionView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(SeventyTwoHourConversionView)

    SeventyTwoHourConversionView();
    ~SeventyTwoHourConversionView() override;
    [[nodiscard]] static std::shared_ptr<SeventyTwoHourConversionView> create();

    QWidget* contentView() override { return this; }
    double desiredHeight() override;

    [[nodiscard]] bool useMolvan() const { return m_useMolvan; }
    [[nodiscard]] const QString& cartCurrency() const { return m_texts.cartCurrency; }
    [[nodiscard]] const QString& userCurrency() const { return m_texts.userCurrency; }
    [[nodiscard]] const QString& cartAmount() const { return m_texts.cartAmount; }
    [[nodiscard]] const QString& userAmount() const { return m_texts.userAmount; }
    [[nodiscard]] const QString& spreadString() const { return m_texts.spreadString; }

    void update(const CurrencyConversion& conversion);
    void handle(const CheckoutSession& session);
    void showProviderConversion();
    void showVendorConversion();
    void navigateHome();

    [[nodiscard]] ui::SegmentedControl* currencyPicker() const { return m_currencyPicker; }
    [[nodiscard]] QLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] QLabel* amountLabel() const { return m_amountLabel; }
    [[nodiscard]] QLabel* conversionLabel() const;
    [[nodiscard]] QLabel* smallPrintLabel() const { return m_smallPrintLabel; }
    [[nodiscard]] QLabel* seventyTwoHourLabel() const;
    [[nodiscard]] QLabel* seeMoreLabel() const { return m_seeMoreLabel; }
    [[nodiscard]] QPushButton* continueButton() const { return m_continueButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void registerListeners();
    void showCurrentLayout();
    void rebuildPicker();
    void styleContinueButton();
    enum class Placement { place, measure };
    // Lays the children out at the view's width. Off screen it only notes that they wait to be laid
    // out: the page is laid out when it is shown (its texts are measured then, not on every change).
    void layoutChildren();
    // The same at `width`; with Placement::measure only the bottom, no frame changes.
    double layoutChildren(double width, Placement placement);

    bool m_useMolvan = true;
    currency::ConversionTexts m_texts;
    ui::SegmentedControl* m_currencyPicker;
    QLabel* m_titleLabel;
    QLabel* m_amountLabel;
    SpacedTextLabel* m_conversionLabel;
    QLabel* m_smallPrintLabel;
    SpacedTextLabel* m_seventyTwoHourLabel;
    QLabel* m_seeMoreLabel;
    QPushButton* m_continueButton;
    bool m_registering = false;
    bool m_layoutPending = false;
};

} // namespace molvan
