#include "support/WebPage.h"

#include "support/Pump.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#ifdef MOLVAN_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace molvan::test {

#ifdef MOLVAN_HAVE_WEBENGINE

QWebEngineView* shownWebEngineView(QWidget* root)
{
    if (!root)
        return nullptr;
    for (QWebEngineView* view : root->findChildren<QWebEngineView*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

std::optional<QVariant> evaluateInPage(QWebEngineView* view, const QString& expression, std::chrono::milliseconds bound)
{
    if (!view)
        return std::nullopt;
    // The answer comes on a later turn of the event loop; the view may go in the meantime.
    auto answer = std::make_shared<std::optional<QVariant>>();
    QPointer<QWebEngineView> guarded(view);
    view->page()->runJavaScript(expression, [answer](const QVariant& value) { *answer = value; });
    pumpUntil([&] { return answer->has_value() || !guarded; }, bound);
    return *answer;
}

bool waitForPage(QWebEngineView* view, const std::function<bool(const QUrl&)>& accept, std::chrono::milliseconds bound)
{
    QPointer<QWebEngineView> guarded(view);
    return pumpUntil(
        [&] {
            if (!guarded || !accept(guarded->url()))
                return false;
            const auto state = evaluateInPage(guarded, QStringLiteral("document.readyState"), std::chrono::seconds(5));
            return state && state->toString() == QLatin1String("complete") && guarded && accept(guarded->url());
        },
        bound);
}

bool tapInPage(QWebEngineView* view, const QString& elementId, const std::function<bool()>& done, int attempts)
{
    QPointer<QWebEngineView> guarded(view);
    const QString locate = QStringLiteral(
        "(function(){var e=document.getElementById('%1'); if(!e || document.readyState!=='complete') return null;"
        " var r=e.getBoundingClientRect(); return [r.left + r.width/2, r.top + r.height/2];})()")
                               .arg(elementId);
    for (int attempt = 0; attempt < attempts && !done() && guarded; ++attempt) {
        const auto centre = evaluateInPage(guarded, locate);
        if (centre && centre->toList().size() == 2 && guarded) {
            const QPoint at(int(centre->toList()[0].toDouble()), int(centre->toList()[1].toDouble()));
            // The engine takes input on its own child widget.
            QWidget* target = guarded->focusProxy() ? guarded->focusProxy() : guarded.data();
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        }
        pumpUntil(done, std::chrono::milliseconds(500));
    }
    return done();
}

#else

QWebEngineView* shownWebEngineView(QWidget*) { return nullptr; }
std::optional<QVariant> evaluateInPage(QWebEngineView*, const QString&, std::chrono::milliseconds) { return std::nullopt; }
bool waitForPage(QWebEngineView*, const std::function<bool(const QUrl&)>&, std::chrono::milliseconds) { return false; }
bool tapInPage(QWebEngineView*, const QString&, const std::function<bool()>& done, int) { return done(); }

#endif

} // namespace molvan::test
