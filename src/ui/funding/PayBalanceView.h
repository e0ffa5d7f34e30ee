#pragma once

#include "platform/ui/Constraint.h"
#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <memory>

namespace molvan {

// The pay-with-balance region above the carousel: an empty container that is 0 points tall, or 300
// once expanded. Each payBalanceTapped switches it and fires payBalanceViewLoaded; the new height
// reaches the sheet when it next reads desiredHeight() or isVisible().
//
//   auto region = PayBalanceView::create();
//   Events::fire(EventTypeData::payBalanceTapped{});
//   region->desiredHeight(); // 300
class PayBalanceView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(PayBalanceView)

    static constexpr const char* listenerId = "Pay Balance in header view has been tapped";
    static constexpr double zeroHeight = 0;
    static constexpr double heightConstant = 300;

    PayBalanceView();
    ~PayBalanceView() override;
    [[nodiscard]] static std::shared_ptr<PayBalanceView> create();

    void toggleExpanded();
    [[nodiscard]] bool isViewExpanded() const { return m_isViewExpanded; }
    [[nodiscard]] QWidget* containerView() const { return m_containerView; }

    // ContentView
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override;

private:
    void setUp();

    double m_heightToBeReturned = zeroHeight;
    bool m_isViewExpanded = false;
    QWidget* m_containerView;
    ui::ConstraintPtr m_containerViewHeightConstraint;
    ui::ConstraintList m_constraints;
};

} // namespace molvan
