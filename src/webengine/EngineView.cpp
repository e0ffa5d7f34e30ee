#include "webengine/EngineView.h"

#include <QPointer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace molvan::webengine {

namespace {

int& pagesAlive()
{
    static int count = 0;
    return count;
}

// Each request of the page carries the look its owner asks for.
class ColorSchemeHint final : public QWebEngineUrlRequestInterceptor {
public:
    ColorSchemeHint(const platform::WebPageOwner& owner, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_owner(owner)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        using platform::WebColorScheme;
        switch (m_owner.colorScheme()) {
        case WebColorScheme::unspecified: return;
        case WebColorScheme::light: info.setHttpHeader("Sec-CH-Prefers-Color-Scheme", "\"light\""); return;
        case WebColorScheme::dark: info.setHttpHeader("Sec-CH-Prefers-Color-Scheme", "\"dark\""); return;
        }
    }

private:
    const platform::WebPageOwner& m_owner;
};

// The page asks its owner before each navigation; the owner's filter decides.
class FilteringPage final : public QWebEnginePage {
public:
    FilteringPage(platform::WebPageOwner& owner, QObject* parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    {
        ++pagesAlive();
        setUrlRequestInterceptor(new ColorSchemeHint(owner, this));
    }
    ~FilteringPage() override { --pagesAlive(); }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || m_owner.allowNavigation(url);
    }

private:
    platform::WebPageOwner& m_owner;
};

} // namespace

EngineView::EngineView(platform::WebPageOwner& owner, QWidget* parent)
    : QWebEngineView(parent)
    , m_owner(owner)
{
    setPage(new FilteringPage(owner, this));
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) { m_owner.pageLoadFinished(ok); });
}

EngineView::~EngineView()
{
    // Nothing of the page may reach the owner while the view goes.
    disconnect(this, &QWebEngineView::loadFinished, this, nullptr);
}

bool EngineView::canGoBack() const
{
    return history()->canGoBack();
}

void EngineView::runJavaScript(const QString& script, std::function<void(const QVariant&)> answer)
{
    QPointer<EngineView> guarded(this);
    page()->runJavaScript(script, [guarded, answer = std::move(answer)](const QVariant& value) {
        if (guarded && answer)
            answer(value);
    });
}

int EngineView::livePages()
{
    return pagesAlive();
}

} // namespace molvan::webengine
