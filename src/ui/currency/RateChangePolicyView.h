#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace molvan {

class SpacedTextLabel;

// The body of the rate protection page: the question as a sub-heading over the long description. Its
// texts are fixed; it hears no event and records nothing.
//
//   auto view = RateChangePolicyView::create();   // the rate protection page makes it
class RateChangePolicyView final : public QWidget, public ContentView, public ViewModelView, public ActionableRow {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(RateChangePolicyView)

    RateChangePolicyView();
    [[nodiscard]] static std::shared_ptr<RateChangePolicyView> create();

    QWidget* contentView() override { return this; }
    // 52 (insets and spacing) plus the two texts' measured heights.
    double desiredHeight() override;

    void updateData() override;

    [[nodiscard]] bool canSelectRow() const override { return true; }
    void didSelectRow() override {}

    [[nodiscard]] QLabel* subHeaderLabel() const { return m_subHeaderLabel; }
    [[nodiscard]] QLabel* descriptionLabel() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();

    QLabel* m_subHeaderLabel;
    SpacedTextLabel* m_descriptionLabel;
};

} // namespace molvan
