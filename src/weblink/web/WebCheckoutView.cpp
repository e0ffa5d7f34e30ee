#include "weblink/web/WebCheckoutView.h"

#include "platform/http/HttpPolicy.h"
#include "platform/log/Log.h"
#include "platform/url/Url.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvan {

namespace {

constexpr int barHeight = 44;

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
    layout->setSpacing(0);
    // A navigation bar of its own over the page: the buyer always has a way back to the app.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("webCheckoutBar"));
    m_bar->setFixedHeight(barHeight);
    m_bar->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(8, 0, 8, 0);
    m_cancel = new QPushButton(tr("Cancel"), m_bar);
    m_cancel->setObjectName(QStringLiteral("webCheckoutCancel"));
    m_cancel->setFlat(true);
    m_cancel->setCursor(Qt::PointingHandCursor);
    QFont font = m_cancel->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    m_cancel->setFont(font);
    bar->addWidget(m_cancel);
    bar->addStretch();
    layout->addWidget(m_bar);
    m_hairline = new QWidget(this);
    m_hairline->setObjectName(QStringLiteral("webCheckoutBarLine"));
    m_hairline->setFixedHeight(1);
    m_hairline->setAutoFillBackground(true);
    layout->addWidget(m_hairline);
    setBarColors(QColor(0xF7, 0xF7, 0xF7), QColor(0x00, 0x70, 0xBA));
    m_webView = new platform::WebView(this);
    m_webView->setObjectName(QStringLiteral("webCheckoutWebView"));
    m_webView->setNavigationFilter([this](const QUrl& next) { return filter(next); });
    layout->addWidget(m_webView, 1);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
}

void WebCheckoutView::setBarColors(const QColor& background, const QColor& tint)
{
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, background);
    m_bar->setPalette(palette);
    // A hairline under the bar, in the tint's tone, parts it from the page.
    QColor line = tint;
    line.setAlphaF(0.3);
    QPalette linePalette = m_hairline->palette();
    linePalette.setColor(QPalette::Window, line);
    m_hairline->setPalette(linePalette);
    m_cancel->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 6px 8px; background: transparent; }"
                                           " QPushButton:pressed { color: %2; }")
                                .arg(tint.name(), tint.darker(140).name()));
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
