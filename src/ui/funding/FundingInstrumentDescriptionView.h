#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

namespace molvan {

// The line of small grey text under the funding carousel: the notice of the card the carousel settled
// on (FISelected). A card without a notice collapses the row at once (height 0) and its old text is
// emptied when the next height change has faded the row out.
//
//   auto notice = ui::makeShared<FundingInstrumentDescriptionView>();
//   notice->desiredHeight(); // 0 until a card with a notice is selected
class FundingInstrumentDescriptionView final : public QWidget, public ContentView, public ActionableRow, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(FundingInstrumentDescriptionView)

    explicit FundingInstrumentDescriptionView(QWidget* parent = nullptr);

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isPaysheetRow() const override { return true; }
    void willChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;
    void didChangeHeight(HeightChange change, bool pageChange, double duration, const AnimationAdder& animation,
        const CompletionAdder& completion) override;

    bool canSelectRow() const override { return false; }
    void didSelectRow() override {}

    // Empties the text; the label's placement is set once, at creation.
    void updateData() override;

    [[nodiscard]] QLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] bool clearLabel() const { return m_clearLabel; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutLabel();

    QLabel* m_titleLabel;
    QWidget* m_titleHolder;
    bool m_clearLabel = false;
};

} // namespace molvan
