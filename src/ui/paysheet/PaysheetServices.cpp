#include "ui/paysheet/PaysheetServices.h"

#include "lifecycle/Transition.h"
#include "platform/ui/View.h"
#include "ui/foundation/BrandedBackgroundView.h"
#include "ui/paysheet/LoadingPage.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetViewController.h"

namespace molvan {

void PaysheetServices::install()
{
    SheetServices::install(std::make_shared<PaysheetServices>());
}

void PaysheetServices::presentPage(const std::string& pageId)
{
    Paysheet::presentPage(QString::fromStdString(pageId));
}

std::string PaysheetServices::currentPageId() const
{
    return Paysheet::currentPageIfAny()->id().toStdString();
}

std::shared_ptr<const ContentPage> PaysheetServices::currentPage() const
{
    return Paysheet::currentPageIfAny();
}

std::shared_ptr<const ContentPage> PaysheetServices::undefinedPage() const
{
    return UndefinedPage::instance();
}

void PaysheetServices::addSubscriber(const std::string& key, PageChangeBlock block)
{
    if (!block)
        return;
    Paysheet::shared().addSubscriber(key, [block = std::move(block)](const PaysheetPagePtr& now, const PaysheetPagePtr& before) {
        block(now->id().toStdString(), before->id().toStdString());
    });
}

bool PaysheetServices::errorPageTransitionFinished()
{
    auto page = std::dynamic_pointer_cast<LoadingPage<Transition::Error>>(
        Paysheet::shared().page(QString::fromStdString(loadingPageId<Transition::Error>())));
    return page && page->viewModel()->finished;
}

Paysheet& PaysheetServices::paysheet()
{
    return Paysheet::shared();
}

bool PaysheetServices::hasBrandedBackgroundConfig() const
{
    return bool(Paysheet::config().brandedBackgroundConfig);
}

void PaysheetServices::setBrandedBackgroundImage(std::optional<QImage> image)
{
    if (auto& branding = Paysheet::config().brandedBackgroundConfig)
        branding->setBrandedBackgroundImage(std::move(image));
}

std::shared_ptr<ui::ViewController> PaysheetServices::makePaysheetViewController()
{
    auto sheet = PaysheetViewController::create();
    if (const auto& branding = Paysheet::config().brandedBackgroundConfig)
        sheet->brandedBackgroundView = ui::makeShared<BrandedBackgroundView>(*branding);
    return sheet;
}

bool PaysheetServices::isPaysheetViewController(const ui::ViewController& controller) const
{
    return dynamic_cast<const PaysheetViewController*>(&controller) != nullptr;
}

} // namespace molvan
