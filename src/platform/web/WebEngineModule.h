#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace molvan::platform {

// The web engine is a module of its own (libmolvan_webengine.so), opened the first time a web page is
// needed: linking the engine costs a process tens of megabytes before any page exists, and most
// checkouts never show one. These are the only types the library and the module share. The module
// implements them on Qt WebEngine and knows nothing else of the library, so it needs none of the
// library's symbols; WebEngineLoader opens it and WebView uses it.
//
// Both sides are built from this header by the same build: a module of another build is refused by its
// kWebEngineModuleVersion rather than trusted with these layouts.

// The look a page is asked for.
enum class WebColorScheme { unspecified, light, dark };

// What an engine page asks of the view that holds it; answered on the main thread.
class WebPageOwner {
public:
    virtual ~WebPageOwner() = default;
    // Asked before every main-frame navigation; false stops it.
    [[nodiscard]] virtual bool allowNavigation(const QUrl& url) = 0;
    [[nodiscard]] virtual WebColorScheme colorScheme() const = 0;
    virtual void pageLoadFinished(bool ok) = 0;
};

// One engine page and the widget that shows it.
class WebEnginePage {
public:
    virtual ~WebEnginePage() = default;
    // The page's widget, a child of the parent it was made in; deleting the widget deletes the page.
    [[nodiscard]] virtual QWidget* widget() = 0;
    // The child widget that takes the page's mouse and keys.
    [[nodiscard]] virtual QWidget* inputWidget() = 0;
    virtual void load(const QUrl& url) = 0;
    [[nodiscard]] virtual QUrl url() const = 0;
    [[nodiscard]] virtual bool canGoBack() const = 0;
    virtual void back() = 0;
    // Evaluates a script in the main frame; `answer` gets its value on a later turn of the event loop,
    // unless the page is gone by then.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> answer) = 0;
};

class WebEngineModule {
public:
    virtual ~WebEngineModule() = default;
    // A new page inside `parent`, which answers its questions through `owner` for as long as the page
    // lives. The page is owned by its widget.
    [[nodiscard]] virtual WebEnginePage* makePage(WebPageOwner& owner, QWidget* parent) = 0;
    // Engine pages alive now. The engine warns at exit about every page that outlived its profile.
    [[nodiscard]] virtual int livePages() const = 0;
};

// What the module exports, found by name when it is opened: its version, and its one instance (which
// lives as long as the process; the module is never closed, as the engine cannot be stopped and
// started again in one process).
inline constexpr int kWebEngineModuleVersion = 1;
inline constexpr const char* kWebEngineModuleVersionSymbol = "molvan_webengine_module_version";
inline constexpr const char* kWebEngineModuleInstanceSymbol = "molvan_webengine_module";
using WebEngineModuleVersionFunction = int (*)();
using WebEngineModuleInstanceFunction = WebEngineModule* (*)();

} // namespace molvan::platform
