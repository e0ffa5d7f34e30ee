#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

namespace molvan::platform {

// A web page inside the app, on Qt WebEngine when the build has it (MOLVAN_HAVE_WEBENGINE); without it
// the view stays empty and isAvailable() says so. Every main-frame navigation (a typed address, a link,
// a script, a server redirect) is first put to the navigation filter, which may stop it; sub-frames are
// not asked. Use it on the main thread.
//
//   auto* view = new platform::WebView(parent);
//   view->setNavigationFilter([](const QUrl& next) { return !isCompletion(next); });
//   view->load(checkoutURL);
class WebView final : public QWidget {
    Q_OBJECT
public:
    // Returns false to stop the navigation to that address.
    using NavigationFilter = std::function<bool(const QUrl& url)>;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    [[nodiscard]] static bool isAvailable();
    // Chromium's sandbox cannot start for the root user; only then is it turned off, before the engine
    // starts. Called by every WebView; callable earlier.
    static void prepareEngine();

    // The look the page is asked for. The engine's own colour-scheme preference is one for the whole
    // process, fixed when it starts, so the view asks each of its requests for the app's look with the
    // standard hint (Sec-CH-Prefers-Color-Scheme); a server that takes the hint serves that look. Set it
    // before load(); unspecified (the default) sends no hint.
    enum class ColorScheme { unspecified, light, dark };
    void setColorScheme(ColorScheme scheme) { m_colorScheme = scheme; }
    [[nodiscard]] ColorScheme colorScheme() const { return m_colorScheme; }

    void load(const QUrl& url);
    void setNavigationFilter(NavigationFilter filter) { m_filter = std::move(filter); }
    [[nodiscard]] QUrl url() const;
    [[nodiscard]] bool canGoBack() const;
    void back();

signals:
    void loadFinished(bool ok);

private:
    friend class WebViewPage;
    bool allowNavigation(const QUrl& url);

    NavigationFilter m_filter;
    ColorScheme m_colorScheme = ColorScheme::unspecified;
    QWidget* m_engineView = nullptr;
};

} // namespace molvan::platform
