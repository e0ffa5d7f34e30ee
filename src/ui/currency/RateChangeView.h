#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>

namespace molvan {

namespace ui {
class ImageView;
}

// The home page's one-line notice that the conversion rate could change, with a lock icon and a
// learn-more button that opens the rate protection page. It shows (38 points) only while the selected
// card's first plan offers a conversion the buyer can change and the cart is an order or an
// authorisation; for any other card it collapses to no height.
//
//   auto notice = RateChangeView::create();   // the home page makes it with the page
class RateChangeView final : public QWidget, public ContentView, public ViewModelView, public ActionableRow {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(RateChangeView)

    RateChangeView();
    ~RateChangeView() override;
    [[nodiscard]] static std::shared_ptr<RateChangeView> create();

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

    void updateData() override;

    [[nodiscard]] bool canSelectRow() const override { return true; }
    void didSelectRow() override { navigateToPolicyView(); }
    void navigateToPolicyView();

    [[nodiscard]] QLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] QPushButton* learnMoreButton() const { return m_learnMoreButton; }
    [[nodiscard]] ui::ImageView* iconImageView() const { return m_iconImageView; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cardSelected(const class FIModelBase* card);
    void addSubviews();
    void layoutChildren();

    QWidget* m_centeredContainerView;
    QWidget* m_topLineOrnament;
    QWidget* m_bottomLineOrnament;
    std::optional<QImage> m_shippingIcon;
    ui::ImageView* m_iconImageView;
    QLabel* m_titleLabel;
    QPushButton* m_learnMoreButton;
    double m_centeredViewWidthPadding = 5;
    bool m_shown = false;
};

} // namespace molvan
