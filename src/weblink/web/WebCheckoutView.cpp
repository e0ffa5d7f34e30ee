#include "weblink/web/WebCheckoutView.h"

#include "platform/http/HttpPolicy.h"
#include "platform/log/Log.h"
#include "platform/url/Url.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvan {

namespace {

QString comparablePath(const QUrl& url)
{
    const QString path = url.path(QUrl::FullyEncoded);
    return path == QLatin1String("/") ? QString() : path;
}

} // namespace

WebCheckoutView::WebCheckoutView(QString completionAddress, QWidget* parent)
    : QWidget(parent)
    , m_completionAddress(std::move(completionAddress))
{
    setObjectName(QStringLiteral("webCheckoutView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout();
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("webCheckoutCancel"));
    bar->addWidget(m_cancel);
    bar->addStretch();
    layout->addLayout(bar);
    m_webView = new platform::WebView(this);
    m_webView->setObjectName(QStringLiteral("webCheckoutWebView"));
    m_webView->setNavigationFilter([this](const QUrl& next) { return filter(next); });
    layout->addWidget(m_webView, 1);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
}

bool WebCheckoutView::isCompletionAddress(const QUrl& candidate, const QString& completionAddress)
{
    const QUrl completion(completionAddress, QUrl::StrictMode);
    if (!candidate.isValid() || !completion.isValid() || completion.scheme().isEmpty())
        return false;
    return candidate.scheme().compare(completion.scheme(), Qt::CaseInsensitive) == 0
        && candidate.host(QUrl::FullyEncoded).compare(completion.host(QUrl::FullyEncoded), Qt::CaseInsensitive) == 0
        && url::Url::effectivePort(candidate) == url::Url::effectivePort(completion) && candidate.userInfo().isEmpty()
        && comparablePath(candidate) == comparablePath(completion);
}

void WebCheckoutView::load(const QUrl& url)
{
    m_webView->load(url);
}

bool WebCheckoutView::filter(const QUrl& next)
{
    if (!isCompletionAddress(next, m_completionAddress)) {
        // Anything but the web (an app's scheme, file:, javascript:) would leave the checkout for another
        // program or run unchecked; the page stays where it is.
        if (http::HttpPolicy::refusalOf(next)) {
            log(LogLevel::warn, {"Web checkout: refused to leave for a non-web address"}, LogAudience::firstParty, LogGating::debugging);
            return false;
        }
        return !m_ended;
    }
    // The app's own address: never loaded, reported once.
    if (!m_ended) {
        m_ended = true;
        if (onCompleted)
            onCompleted(next);
    }
    return false;
}

void WebCheckoutView::cancel()
{
    if (m_ended)
        return;
    m_ended = true;
    if (onCancelled)
        onCancelled();
}

} // namespace molvan
