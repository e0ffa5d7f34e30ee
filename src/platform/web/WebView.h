#pragma once

#include "platform/web/WebEngineModule.h"

#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace molvan::platform {

class WebEnginePage;

// A web page inside the app. The engine is the web engine module (WebEngineLoader), opened when the
// first page is loaded; the view makes its engine page then too, and lets it go with releasePage() or
// its own end. When the module cannot be opened the view stays empty and whyUnavailable() says why.
// Every main-frame navigation (a typed address, a link, a script, a server redirect) is first put to
// the navigation filter, which may stop it; sub-frames are not asked. Use it on the main thread.
//
//   auto* view = new platform::WebView(parent);
//   view->setNavigationFilter([](const QUrl& next) { return !isCompletion(next); });
//   view->load(checkoutURL);
class WebView final : public QWidget, private WebPageOwner {
    Q_OBJECT
public:
    // Returns false to stop the navigation to that address.
    using NavigationFilter = std::function<bool(const QUrl& url)>;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Opens the module if it is not open yet: absent when web pages can be shown, else the reason.
    [[nodiscard]] static std::optional<std::string> whyUnavailable();
    [[nodiscard]] static bool isAvailable() { return !whyUnavailable(); }
    // Engine pages alive in the process (none while the module is not open).
    [[nodiscard]] static int livePages();
    // Chromium's sandbox cannot start for the root user; only then is it turned off, before the engine
    // starts. Called by every WebView; callable earlier.
    static void prepareEngine();

    // The look the page is asked for. The engine's own colour-scheme preference is one for the whole
    // process, fixed when it starts, so the view asks each of its requests for the app's look with the
    // standard hint (Sec-CH-Prefers-Color-Scheme); a server that takes the hint serves that look. Set it
    // before load(); unspecified (the default) sends no hint.
    using ColorScheme = WebColorScheme;
    void setColorScheme(ColorScheme scheme) { m_colorScheme = scheme; }
    [[nodiscard]] ColorScheme colorScheme() const override { return m_colorScheme; }

    // Makes the engine page if there is none (the module may be opened for it).
    void load(const QUrl& url);
    // Destroys the engine page now, and its history with it; the view stays, empty, and the next load
    // makes a new page. The engine wants every page gone before the process ends.
    void releasePage();
    void setNavigationFilter(NavigationFilter filter) { m_filter = std::move(filter); }
    [[nodiscard]] QUrl url() const;
    [[nodiscard]] bool canGoBack() const;
    void back();
    // A script's value in the page's main frame, on a later turn of the event loop; never called when
    // the page is gone first or there is no page.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> answer);
    // The widget that takes the page's mouse and keys (the view itself without a page).
    [[nodiscard]] QWidget* inputWidget() const;
    [[nodiscard]] bool hasPage() const { return m_page != nullptr; }

signals:
    void loadFinished(bool ok);

private:
    WebEnginePage* page();
    bool allowNavigation(const QUrl& url) override;
    void pageLoadFinished(bool ok) override;

    NavigationFilter m_filter;
    ColorScheme m_colorScheme = ColorScheme::unspecified;
    WebEnginePage* m_page = nullptr;
};

} // namespace molvan::platform
