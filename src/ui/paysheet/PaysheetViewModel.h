#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/PaysheetPage.h"
#include "weblink/web/WebExperienceRouter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

// What the sheet's view model drives: the one operation through which page changes reach the sheet.
class PaysheetView {
public:
    virtual ~PaysheetView() = default;
    virtual void changePage(const PaysheetPagePtr& newPage, const PaysheetPagePtr& previousPage) = 0;
};

// The sheet's subscriber to the page registry, under a key of its own (a UUID), so every page change
// and re-announcement reaches the sheet's changePage. Holds the sheet weakly and the registry it
// subscribed to strongly: a reset drops only the shared reference, and the pages (with the widgets the
// sheet shows) live on until the sheet goes. Removes its subscription when it ends.
//
//   auto vm = PaysheetViewModel::create(sheet);
//   vm->isActivated = true;
class PaysheetViewModel final : public ViewModel, public std::enable_shared_from_this<PaysheetViewModel> {
public:
    [[nodiscard]] static std::shared_ptr<PaysheetViewModel> create(std::weak_ptr<PaysheetView> view);
    ~PaysheetViewModel() override;

    [[nodiscard]] const std::string& subscriberKey() const { return m_key; }

    // Runs `completion` once: with the hand-off, or with nothing when the route cannot be opened (no
    // configuration, no address for it). Without a host callback it runs before package() returns.
    using PackageCompletion = std::function<void(std::optional<WebHandOff> handOff)>;
    void package(const WebRoute& route, PackageCompletion completion);

    bool isActivated = false;

    explicit PaysheetViewModel(std::weak_ptr<PaysheetView> view);

private:
    std::weak_ptr<PaysheetView> m_view;
    std::string m_key;
    std::shared_ptr<class Paysheet> m_registry;
};

} // namespace molvan
