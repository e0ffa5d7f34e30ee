#pragma once

#include "ui/paysheet/SheetServices.h"

namespace molvan {

// The sheet's side of the lifecycle's SheetServices: the page registry, the branded background of the
// shared configuration, and new sheet view controllers.
//
//   PaysheetServices::install(); // once, before the first checkout starts
class PaysheetServices final : public SheetServices {
public:
    static void install();

    void presentPage(const std::string& pageId) override;
    [[nodiscard]] std::string currentPageId() const override;
    [[nodiscard]] std::shared_ptr<const ContentPage> currentPage() const override;
    [[nodiscard]] std::shared_ptr<const ContentPage> undefinedPage() const override;
    void addSubscriber(const std::string& key, PageChangeBlock block) override;
    [[nodiscard]] bool errorPageTransitionFinished() override;
    [[nodiscard]] Paysheet& paysheet() override;
    [[nodiscard]] bool hasBrandedBackgroundConfig() const override;
    void setBrandedBackgroundImage(std::optional<QImage> image) override;
    [[nodiscard]] std::shared_ptr<ui::ViewController> makePaysheetViewController() override;
    [[nodiscard]] bool isPaysheetViewController(const ui::ViewController& controller) const override;
};

} // namespace molvan
