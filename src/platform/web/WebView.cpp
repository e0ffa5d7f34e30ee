#include "platform/web/WebView.h"

#include "platform/log/Log.h"
#include "platform/web/WebEngineLoader.h"

#include <QVBoxLayout>

#include <utility>

#include <unistd.h>

namespace molvan::platform {

void WebView::prepareEngine()
{
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

std::optional<std::string> WebView::whyUnavailable()
{
    prepareEngine();
    auto module = WebEngineLoader::current()->module();
    if (module)
        return std::nullopt;
    return module.error().toStdString();
}

int WebView::livePages()
{
    const WebEngineModule* module = WebEngineLoader::current()->openedModule();
    return module ? module->livePages() : 0;
}

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    prepareEngine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView()
{
    releasePage();
}

WebEnginePage* WebView::page()
{
    if (m_page)
        return m_page;
    auto module = WebEngineLoader::current()->module();
    if (!module) {
        log(LogLevel::error, {"A web page cannot be shown: " + module.error().toStdString()}, LogAudience::firstParty,
            LogGating::release);
        return nullptr;
    }
    m_page = (*module)->makePage(*this, this);
    m_page->widget()->setObjectName(QStringLiteral("webEngineView"));
    layout()->addWidget(m_page->widget());
    return m_page;
}

void WebView::releasePage()
{
    // The page asks this view while it lives, so it goes at once, while the view can still answer.
    if (auto* page = std::exchange(m_page, nullptr))
        delete page->widget();
}

bool WebView::allowNavigation(const QUrl& url)
{
    return !m_filter || m_filter(url);
}

void WebView::pageLoadFinished(bool ok)
{
    emit loadFinished(ok);
}

void WebView::load(const QUrl& url)
{
    if (WebEnginePage* shown = page())
        shown->load(url);
    else
        emit loadFinished(false);
}

QUrl WebView::url() const
{
    return m_page ? m_page->url() : QUrl();
}

bool WebView::canGoBack() const
{
    return m_page && m_page->canGoBack();
}

void WebView::back()
{
    if (m_page)
        m_page->back();
}

void WebView::runJavaScript(const QString& script, std::function<void(const QVariant&)> answer)
{
    if (m_page)
        m_page->runJavaScript(script, std::move(answer));
}

QWidget* WebView::inputWidget() const
{
    if (!m_page)
        return const_cast<WebView*>(this);
    QWidget* input = m_page->inputWidget();
    return input ? input : m_page->widget();
}

} // namespace molvan::platform
