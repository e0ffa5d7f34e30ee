#include "platform/web/WebView.h"

#include <QVBoxLayout>

#include <unistd.h>

#ifdef MOLVAN_HAVE_WEBENGINE
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#endif

namespace molvan::platform {

#ifdef MOLVAN_HAVE_WEBENGINE
// Each request of the page carries the look its view asks for.
class ColorSchemeHint final : public QWebEngineUrlRequestInterceptor {
public:
    ColorSchemeHint(const WebView* owner, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_owner(owner)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        switch (m_owner->colorScheme()) {
        case WebView::ColorScheme::unspecified: return;
        case WebView::ColorScheme::light: info.setHttpHeader("Sec-CH-Prefers-Color-Scheme", "\"light\""); return;
        case WebView::ColorScheme::dark: info.setHttpHeader("Sec-CH-Prefers-Color-Scheme", "\"dark\""); return;
        }
    }

private:
    const WebView* m_owner;
};

// The page asks its view before each navigation; the view's filter decides.
class WebViewPage final : public QWebEnginePage {
public:
    WebViewPage(WebView* owner, QObject* parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    {
        setUrlRequestInterceptor(new ColorSchemeHint(owner, this));
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || m_owner->allowNavigation(url);
    }

private:
    WebView* m_owner;
};
#else
class WebViewPage {};
#endif

void WebView::prepareEngine()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool WebView::isAvailable()
{
#ifdef MOLVAN_HAVE_WEBENGINE
    return true;
#else
    return false;
#endif
}

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    prepareEngine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
#ifdef MOLVAN_HAVE_WEBENGINE
    auto* view = new QWebEngineView(this);
    view->setObjectName(QStringLiteral("webEngineView"));
    view->setPage(new WebViewPage(this, view));
    connect(view, &QWebEngineView::loadFinished, this, &WebView::loadFinished);
    layout->addWidget(view);
    m_engineView = view;
#endif
}

WebView::~WebView() = default;

bool WebView::allowNavigation(const QUrl& url)
{
    return !m_filter || m_filter(url);
}

void WebView::load(const QUrl& url)
{
#ifdef MOLVAN_HAVE_WEBENGINE
    static_cast<QWebEngineView*>(m_engineView)->load(url);
#else
    Q_UNUSED(url);
    emit loadFinished(false);
#endif
}

QUrl WebView::url() const
{
#ifdef MOLVAN_HAVE_WEBENGINE
    return static_cast<QWebEngineView*>(m_engineView)->url();
#else
    return {};
#endif
}

bool WebView::canGoBack() const
{
#ifdef MOLVAN_HAVE_WEBENGINE
    return static_cast<QWebEngineView*>(m_engineView)->history()->canGoBack();
#else
    return false;
#endif
}

void WebView::back()
{
#ifdef MOLVAN_HAVE_WEBENGINE
    static_cast<QWebEngineView*>(m_engineView)->back();
#endif
}

} // namespace molvan::platform
