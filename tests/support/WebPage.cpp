#include "support/WebPage.h"

#include "platform/web/WebView.h"
#include "support/Pump.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

namespace molvan::test {

platform::WebView* shownWebView(QWidget* root)
{
    if (!root)
        return nullptr;
    for (platform::WebView* view : root->findChildren<platform::WebView*>())
        if (view->isVisible() && view->hasPage())
            return view;
    return nullptr;
}

std::optional<QVariant> evaluateInPage(platform::WebView* view, const QString& expression, std::chrono::milliseconds bound)
{
    if (!view || !view->hasPage())
        return std::nullopt;
    // The answer comes on a later turn of the event loop; the view may go in the meantime.
    auto answer = std::make_shared<std::optional<QVariant>>();
    QPointer<platform::WebView> guarded(view);
    view->runJavaScript(expression, [answer](const QVariant& value) { *answer = value; });
    pumpUntil([&] { return answer->has_value() || !guarded; }, bound);
    return *answer;
}

bool waitForPage(platform::WebView* view, const std::function<bool(const QUrl&)>& accept, std::chrono::milliseconds bound)
{
    QPointer<platform::WebView> guarded(view);
    return pumpUntil(
        [&] {
            if (!guarded || !accept(guarded->url()))
                return false;
            const auto state = evaluateInPage(guarded, QStringLiteral("document.readyState"), std::chrono::seconds(5));
            return state && state->toString() == QLatin1String("complete") && guarded && accept(guarded->url());
        },
        bound);
}

bool tapInPage(platform::WebView* view, const QString& elementId, const std::function<bool()>& done, int attempts)
{
    QPointer<platform::WebView> guarded(view);
    const QString locate = QStringLiteral(
        "(function(){var e=document.getElementById('%1'); if(!e || document.readyState!=='complete') return null;"
        " var r=e.getBoundingClientRect(); return [r.left + r.width/2, r.top + r.height/2];})()")
                               .arg(elementId);
    for (int attempt = 0; attempt < attempts && !done() && guarded; ++attempt) {
        const auto centre = evaluateInPage(guarded, locate);
        if (centre && centre->toList().size() == 2 && guarded) {
            const QPoint at(int(centre->toList()[0].toDouble()), int(centre->toList()[1].toDouble()));
            // The engine takes input on its own child widget.
            QTest::mouseClick(guarded->inputWidget(), Qt::LeftButton, Qt::NoModifier, at);
        }
        pumpUntil(done, std::chrono::milliseconds(500));
    }
    return done();
}

} // namespace molvan::test
