#pragma once

#include "platform/ui/View.h"
#include "ui/paysheet/ContentView.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace molvan {

namespace platform {
class WebView;
}
enum class MolvanLinks : int;

// The web page of a profile link, on the sheet's web-view page. A tap on a profile link loads the link
// here (the page shows next); the page's back button walks back through what the buyer opened from it,
// and when there is nothing left to go back to, returns to the page it names and lets the web page go.
// Only https addresses, or http ones on this machine, are loaded or followed; anything else (another
// app's scheme, a local file, plain http elsewhere) is refused with a log line and the page stays.
//
//   auto web = WebView::create();
//   Events::fire(EventTypeData::openProfileLink{MolvanLinks::privacy}); // loads the privacy page
class WebView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(WebView)

    // Where a link leads; the links' own addresses unless set otherwise (tests point them at a server of
    // their own).
    using LinkAddresses = std::function<std::optional<QUrl>(MolvanLinks link)>;
    static void setLinkAddresses(LinkAddresses addresses);

    WebView();
    ~WebView() override;
    [[nodiscard]] static std::shared_ptr<WebView> create() { return ui::makeShared<WebView>(); }

    QWidget* contentView() override { return this; }
    // The room the sheet has under its header: the page fills the sheet.
    double desiredHeight() override;

    // Loads an address when it may be loaded; false (and a log line) otherwise.
    bool load(const QUrl& address);
    // The web page now shown, or null before the first link and after the buyer left it.
    [[nodiscard]] platform::WebView* webView() const { return m_webView; }

private:
    void registerListeners();
    void back(const std::string& destination);
    platform::WebView* makeWebView();

    platform::WebView* m_webView = nullptr;
};

} // namespace molvan
