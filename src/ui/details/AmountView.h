#pragma once

#include "platform/ui/View.h"
#include "ui/paysheet/ContentView.h"

#include <QImage>
#include <QLabel>
#include <QWidget>

#include <memory>

#include <optional>

namespace molvan {

class CheckoutSession;
namespace ui {
class ImageView;
}

// The amount about to be paid, centred in the header of a pay-now checkout, with an arrow after it; a
// tap on either fires toggleCartDetailsView, which opens or closes the cart details and swaps the arrow.
// The text is the server's formatted amount of the selected plan's first funding source, shown as it
// came; any missing part gives an empty text. In other checkouts the row has no height and no text.
//
//   auto amount = ui::makeShared<AmountView>();
//   amount->desiredHeight();         // 45 in a pay-now checkout, else 0
//   amount->showsExpandableArrow();  // false while the cart details are closed
class AmountView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(AmountView)
    static constexpr double rowHeight = 45;
    static constexpr double labelHeight = 29;

    AmountView();
    [[nodiscard]] static std::shared_ptr<AmountView> create() { return ui::makeShared<AmountView>(); }

    void update(const CheckoutSession& session);
    [[nodiscard]] bool showsExpandableArrow() const;

    [[nodiscard]] QLabel* amountLabel() const { return m_amountLabel; }
    [[nodiscard]] ui::ImageView* iconImageView() const { return m_iconImageView; }
    [[nodiscard]] const QImage& expandableArrow() const { return m_expandableArrow; }
    [[nodiscard]] const QImage& collapsableArrow() const { return m_collapsableArrow; }

    QWidget* contentView() override { return this; }
    double desiredHeight() override { return m_isVisible ? rowHeight : 0.0; }
    bool isVisible() override { return m_isVisible; }
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerListeners();
    static void toggle();

    bool m_isVisible = false;
    QImage m_expandableArrow;
    QImage m_collapsableArrow;
    ui::ImageView* m_iconImageView;
    QLabel* m_amountLabel;
};

} // namespace molvan
