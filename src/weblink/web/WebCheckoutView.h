#pragma once

#include "platform/web/WebView.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;

namespace molvan {

// The web checkout of the fallback in a web view, with a Cancel button: the view the router hands to
// its handler. When the page is about to navigate (main frame) to the completion address it stops
// that navigation and reports the full address once; Cancel reports once too, and nothing is reported
// after either. Every other main-frame address must be https (or http to loopback): the page cannot
// hand the buyer to another app's scheme or to local files.
//
// The completion address matches only on scheme, host and path exactly (letter case aside for scheme
// and host); "zeverovu://molvanxo.example" or "zeverovu://molvanxo/other" are other addresses.
//
//   auto* view = new WebCheckoutView("zeverovu://molvanxo");
//   view->onCompleted = [](const QUrl& returned) { ... };
//   view->onCancelled = [] { ... };
//   view->load(checkoutURL);
class WebCheckoutView final : public QWidget {
    Q_OBJECT
public:
    explicit WebCheckoutView(QString completionAddress, QWidget* parent = nullptr);

    std::function<void(const QUrl& returned)> onCompleted;
    std::function<void()> onCancelled;

    void load(const QUrl& url);
    // The bar over the page in the host's look: its background and the colour of its Cancel button.
    void setBarColors(const QColor& background, const QColor& tint);
    [[nodiscard]] platform::WebView* webView() const { return m_webView; }
    // The look the page is asked for (the sheet's), before it loads.
    void setColorScheme(platform::WebView::ColorScheme scheme) { m_webView->setColorScheme(scheme); }
    [[nodiscard]] bool hasEnded() const { return m_ended; }

    [[nodiscard]] static bool isCompletionAddress(const QUrl& candidate, const QString& completionAddress);

private:
    bool filter(const QUrl& next);
    void cancel();

    QString m_completionAddress;
    platform::WebView* m_webView = nullptr;
    QWidget* m_bar = nullptr;
    QWidget* m_hairline = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_ended = false;
};

} // namespace molvan
