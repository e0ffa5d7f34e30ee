#pragma once

#include "platform/web/WebEngineModule.h"

#include <QWebEngineView>

namespace molvan::webengine {

// A web page of the module: a Qt WebEngine view whose page asks its owner before each main-frame
// navigation and carries the owner's look on each request.
class EngineView final : public QWebEngineView, public platform::WebEnginePage {
    Q_OBJECT
public:
    EngineView(platform::WebPageOwner& owner, QWidget* parent);
    ~EngineView() override;

    QWidget* widget() override { return this; }
    QWidget* inputWidget() override { return focusProxy(); }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    [[nodiscard]] QUrl url() const override { return QWebEngineView::url(); }
    [[nodiscard]] bool canGoBack() const override;
    void back() override { QWebEngineView::back(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> answer) override;

    // Engine pages alive in the process.
    [[nodiscard]] static int livePages();

private:
    platform::WebPageOwner& m_owner;
};

} // namespace molvan::webengine
