#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace molvan {

class CurrencyOptionVM;

namespace ui {
class SegmentedControl;
}

// The body of the currency conversion page: a two-segment picker (the buyer's currency: the payment
// service converts; the cart's currency: the card issuer converts) over four centred lines that say what
// the choice means. Everything shown comes from its CurrencyOptionVM; a tap records a click and hands
// the choice to the model.
//
//   auto view = CurrencyOptionView::create();   // the currency conversion page makes it
class CurrencyOptionView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CurrencyOptionView)

    CurrencyOptionView();
    ~CurrencyOptionView() override;
    [[nodiscard]] static std::shared_ptr<CurrencyOptionView> create();

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return m_isVisible; }

    void updateData() override;

    // Made on first use; null only while it is being made.
    [[nodiscard]] CurrencyOptionVM* viewModel();

    [[nodiscard]] ui::SegmentedControl* currencyPicker() const { return m_currencyPicker; }
    [[nodiscard]] QLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] QLabel* amountLabel() const { return m_amountLabel; }
    [[nodiscard]] QLabel* conversionLabel() const { return m_conversionLabel; }
    [[nodiscard]] QLabel* smallPrintLabel() const { return m_smallPrintLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupUI();
    void choose();
    void applyColors();
    void layoutChildren();

    bool m_isVisible = true;
    ui::SegmentedControl* m_currencyPicker;
    QLabel* m_titleLabel;
    QLabel* m_amountLabel;
    QLabel* m_conversionLabel;
    QLabel* m_smallPrintLabel;
    std::shared_ptr<CurrencyOptionVM> m_viewModel;
    bool m_makingModel = false;
};

} // namespace molvan
