#pragma once
// A split-balance view on a window of the phone's size, placed like the sheet's container places a row,
// tapped through the window, and the cards the carousel would select.
#include "SplitFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/paysheet/Labels.h"
#include "ui/funding/FIModel.h"
#include "ui/funding/SplitBalanceVM.h"
#include "ui/funding/SplitBalanceView.h"
#include "ui/paysheet/PaysheetContainerView.h"

#include <QLabel>
#include <QTest>

namespace molvan::test {

// A carousel card as the selection event carries it.
class CardStub final : public FIModelBase {
public:
    explicit CardStub(std::shared_ptr<const FundingOption> option) : m_option(std::move(option)) {}
    QImage image() const override { return {}; }
    bool preferred() const override { return false; }
    const std::shared_ptr<const FundingOption>& data() const override { return m_option; }
    bool allowsPreferred() const override { return true; }
    ButtonStateKey buttonCTADescriptor() const override { return m_option ? ButtonStateKey::continue_ : ButtonStateKey::addCard; }
    bool allowsCurrencyConversion() const override { return false; }

private:
    std::shared_ptr<const FundingOption> m_option;
};

// The carousel settling on a card (null: the add-card entry).
inline void selectCard(const std::shared_ptr<const FundingOption>& option, int index = 0)
{
    Events::fire(EventTypeData::FISelected{index, std::make_shared<CardStub>(option)});
}

// A tap where `target` is drawn on `window`: whatever lies on top there gets it, so a covered or hidden
// control is not tapped.
inline void tapOn(QWidget* window, QWidget* target)
{
    ASSERT_TRUE(target->QWidget::isVisible()) << target->objectName().toStdString();
    const QPoint at = target->mapTo(window, target->rect().center());
    QWidget* hit = window->childAt(at);
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(hit == target || target->isAncestorOf(hit))
        << "tap on " << target->objectName().toStdString() << " lands on " << hit->objectName().toStdString();
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, at));
}

class SheetHarness {
public:
    SheetHarness()
    {
        window.setObjectName(QStringLiteral("HostWindow"));
        window.resize(390, 844);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Appearance::current() == InterfaceStyle::dark ? darkPanelColor() : QColor(Qt::white));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        cell = new PaysheetContainerCell;
        cell->setParent(&window);
        window.show();
    }

    ~SheetHarness()
    {
        delete cell;
        view.reset();
        pumpEvents();
    }

    // Makes the view (it replays the bus) and places it in its row of the container.
    SplitBalanceView& make()
    {
        view = SplitBalanceView::create();
        cell->setContent(view);
        relayout();
        return *view;
    }

    // The container gives the row the height the view asks for.
    void relayout()
    {
        ui::setFrame(cell, QRectF(0, top, 390, view ? view->desiredHeight() : 0));
        ui::layoutIfNeeded(&window);
        pumpEvents(1);
        ui::layoutIfNeeded(&window);
    }

    SplitBalanceRow* row(std::size_t i) const { return view->rows().at(i); }

    void tap(QWidget* target) { tapOn(&window, target); }

    std::vector<bool> switches() const
    {
        std::vector<bool> on;
        for (SplitBalanceRow* r : view->rows())
            on.push_back(r->usageSwitch()->isOn());
        return on;
    }

    std::vector<bool> enabled() const
    {
        std::vector<bool> out;
        for (SplitBalanceRow* r : view->rows())
            out.push_back(!r->usageSwitch()->isHidden());
        return out;
    }

    // What the switches show is the plan recorded for the approval: every usable balance is on exactly
    // when the recorded plan pays with it, and the model finds that same plan from the switches.
    void expectSwitchesShowTheRecordedPlan() const
    {
        const auto& selections = State::shared()->mutationState();
        ASSERT_TRUE(selections && selections->selectedPlan());
        const Plan& recorded = *selections->selectedPlan();
        for (SplitBalanceRow* r : view->rows()) {
            if (r->usageSwitch()->isHidden() || !r->balanceEntry() || !r->balanceEntry()->fundingInstrumentId)
                continue;
            const std::string& id = *r->balanceEntry()->fundingInstrumentId;
            const bool paid = std::any_of(recorded.fundingSources().begin(), recorded.fundingSources().end(),
                [&](const FundingSource& s) { return s.fundingInstrument() && s.fundingInstrument()->id() == id; });
            EXPECT_EQ(r->usageSwitch()->isOn(), paid) << id << " in " << recorded.id().value_or("nil");
            EXPECT_EQ(view->viewModel()->selectedRowStorage().at(id), paid) << id;
        }
        const PlanPtr found = view->viewModel()->planForSelectedRows();
        if (found) {
            EXPECT_EQ(found->id(), recorded.id());
        }
    }

    // Where the alert box is drawn, in its row's coordinates.
    static double alertBoxX(const SplitBalanceRow* r)
    {
        return ui::frame(r->alertBox()).x() + ui::translation(r->alertBox()).x();
    }

    QWidget window;
    PaysheetContainerCell* cell = nullptr;
    std::shared_ptr<SplitBalanceView> view;
    double top = 120;
};

} // namespace molvan::test
