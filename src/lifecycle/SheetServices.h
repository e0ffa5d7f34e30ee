#pragma once

#include "molvan/Error.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

namespace ui {
class ViewController;
}
class ContentPage;
class Paysheet;

// What the checkout lifecycle's steps ask of the sheet and its page registry (`Paysheet.shared`,
// `Paysheet.config`, `PaysheetViewController`, the loading pages).
//
// current() is the installed implementation, or the one over the real sheet (`Paysheet`,
// `PaysheetViewController`: realSheet(), which the sheet installs when the engine is first used) when
// none is installed. Tests install a fake.
//
//   if (auto sheet = SheetServices::current())
//       sheet->presentPage(loadingPageId<Transition::Shutdown>());
class SheetServices {
public:
    using PageChangeBlock = std::function<void(const std::string& currentPageId, const std::string& previousPageId)>;

    virtual ~SheetServices() = default;

    // ---- the page registry
    // Makes the page registered under `pageId` current before returning; an unknown id changes nothing.
    // Page ids are the one printer's: "HomePage", loadingPageId<Transition::Start>() ...
    virtual void presentPage(const std::string& pageId) = 0;
    [[nodiscard]] virtual std::string currentPageId() const = 0;
    // The current page and the page that stands for no page, as the page-change events carry them.
    [[nodiscard]] virtual std::shared_ptr<const ContentPage> currentPage() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const ContentPage> undefinedPage() const = 0;
    // Keeps the first block registered under a key; calls it at every page change and re-notification.
    virtual void addSubscriber(const std::string& key, PageChangeBlock block) = 0;
    // Whether the error loading page's transition has finished playing (creates its view model if needed).
    [[nodiscard]] virtual bool errorPageTransitionFinished() = 0;
    // The registry itself, for the extended configuration's `configureView`.
    [[nodiscard]] virtual Paysheet& paysheet() = 0;

    // ---- the buyer
    // The buyer logged out: nothing the sheet keeps or shows of that buyer (the profile picture or
    // initials) may reach whoever logs in next.
    virtual void forgetBuyer() = 0;

    // ---- the shared sheet configuration's branded background
    [[nodiscard]] virtual bool hasBrandedBackgroundConfig() const = 0;
    // Stores the image as the shared branded configuration's background image (nothing without one).
    virtual void setBrandedBackgroundImage(std::optional<QImage> image) = 0;

    // ---- the sheet
    // A new sheet view controller (cross-dissolve, over full screen), its branded background view set
    // from the shared configuration when there is one. Its view is not loaded yet.
    [[nodiscard]] virtual std::shared_ptr<ui::ViewController> makePaysheetViewController() = 0;
    [[nodiscard]] virtual bool isPaysheetViewController(const ui::ViewController& controller) const = 0;

    [[nodiscard]] static std::shared_ptr<SheetServices> current();
    static void install(std::shared_ptr<SheetServices> services);
    // The implementation over the real sheet; null until the sheet has installed it.
    [[nodiscard]] static std::shared_ptr<SheetServices> realSheet();
    static void installRealSheet(std::shared_ptr<SheetServices> sheet);
};

} // namespace molvan
