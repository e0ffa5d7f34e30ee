#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>

namespace molvan {

class CurrencyVM;

namespace ui {
class ImageView;
}

// The home page's currency row: which conversion applies to the selected card (the payment service's,
// with its spread and a note on it, or the card issuer's, with the total before converting) and, when
// the buyer may change it, a chevron and a button that open the conversion choice. The row is shown
// only while the selected card's first plan offers a conversion.
//
//   auto row = CurrencyView::create();   // the home page makes it with the page
//   row->desiredHeight();
class CurrencyView final : public QWidget, public ContentView, public ViewModelView, public ActionableRow {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CurrencyView)

    CurrencyView();
    ~CurrencyView() override;
    [[nodiscard]] static std::shared_ptr<CurrencyView> create();

    // ContentView
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return m_curVisibility; }
    bool isPaysheetRow() const override { return true; }
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

    // ViewModelView
    void updateData() override;

    // ActionableRow: only a conversion the buyer may change opens the choice.
    [[nodiscard]] bool canSelectRow() const override;
    void didSelectRow() override;

    [[nodiscard]] bool curVisibility() const { return m_curVisibility; }
    void setCurVisibility(bool visible) { m_curVisibility = visible; }
    [[nodiscard]] const std::shared_ptr<CurrencyVM>& viewModel() const { return m_viewModel; }

    [[nodiscard]] QLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] QLabel* amountLabel() const { return m_amountLabel; }
    [[nodiscard]] QLabel* paymentLabel() const { return m_paymentLabel; }
    [[nodiscard]] ui::ImageView* detailChevron() const { return m_detailChevron; }
    [[nodiscard]] QPushButton* conversionButton() const { return m_conversionButton; }

    void conversionButtonAction();
    // The page a tap on the row opens: the seventy-two-hour page for an order's or an authorisation's
    // card, else the plain choice.
    [[nodiscard]] QString pageToOpen() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setUpViews();
    void updateAccessory();
    void layoutChildren();
    // The width of the texts' column in a row `rowWidth` wide: between the icon and the chevron.
    [[nodiscard]] static double textWidth(double rowWidth);

    QLabel* m_titleLabel;
    QLabel* m_amountLabel;
    QLabel* m_paymentLabel;
    bool m_curVisibility = true;
    ui::ImageView* m_iconImage;
    ui::ImageView* m_detailChevron;
    QWidget* m_titleHolder;
    QPushButton* m_conversionButton;
    std::shared_ptr<CurrencyVM> m_viewModel;
};

} // namespace molvan
