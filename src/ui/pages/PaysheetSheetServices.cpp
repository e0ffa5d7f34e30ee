#include "ui/pages/PaysheetSheetServices.h"

#include "lifecycle/Transition.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/paysheet/LoadingPage.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetBars.h"
#include "ui/paysheet/PaysheetContainerView.h"
#include "ui/paysheet/PaysheetViewController.h"

namespace molvan {

namespace {

// What the lifecycle asks of the sheet, answered by the real sheet and its page registry.
class PaysheetSheetServices final : public SheetServices {
public:
    void presentPage(const std::string& pageId) override { Paysheet::presentPage(QString::fromStdString(pageId)); }

    std::string currentPageId() const override
    {
        auto page = Paysheet::currentPageIfAny();
        return page ? page->id().toStdString() : std::string();
    }

    std::shared_ptr<const ContentPage> currentPage() const override { return Paysheet::currentPageIfAny(); }
    std::shared_ptr<const ContentPage> undefinedPage() const override { return UndefinedPage::instance(); }

    void addSubscriber(const std::string& key, PageChangeBlock block) override
    {
        Paysheet::shared().addSubscriber(key, [block = std::move(block)](const PaysheetPagePtr& current, const PaysheetPagePtr& previous) {
            block(current ? current->id().toStdString() : std::string(), previous ? previous->id().toStdString() : std::string());
        });
    }

    void forgetBuyer() override { ProfileImageBubble::buyerLoggedOut(); }

    bool errorPageTransitionFinished() override
    {
        auto page = std::dynamic_pointer_cast<LoadingPage<Transition::Error>>(
            Paysheet::shared().page(LoadingPage<Transition::Error>::typeId()));
        return page && page->viewModel()->finished;
    }

    Paysheet& paysheet() override { return Paysheet::shared(); }

    bool hasBrandedBackgroundConfig() const override { return Paysheet::config().brandedBackgroundConfig != nullptr; }

    void setBrandedBackgroundImage(std::optional<QImage> image) override
    {
        if (const auto& branded = Paysheet::config().brandedBackgroundConfig)
            branded->setBrandedBackgroundImage(std::move(image));
    }

    std::shared_ptr<ui::ViewController> makePaysheetViewController() override
    {
        // The branded background view (brandedBackgroundView) waits for a view of it in the UI foundation;
        // until then the sheet is made without one.
        return PaysheetViewController::create();
    }

    bool isPaysheetViewController(const ui::ViewController& controller) const override
    {
        return dynamic_cast<const PaysheetViewController*>(&controller) != nullptr;
    }
};

} // namespace

std::shared_ptr<SheetServices> makePaysheetSheetServices()
{
    return std::make_shared<PaysheetSheetServices>();
}

} // namespace molvan
