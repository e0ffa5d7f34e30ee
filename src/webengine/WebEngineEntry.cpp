// What the checkout library finds by name when it opens this module (platform/web/WebEngineModule.h).
#include "platform/web/WebEngineModule.h"
#include "webengine/EngineView.h"

#include <QOpenGLContext>

namespace QtWebEngineCore {
// Qt WebEngine's own start, which makes the OpenGL context the engine shares with its pages. A program
// that links the engine runs it as its application object is made (or makes that context itself when
// asked to with Qt::AA_ShareOpenGLContexts); in a module opened later it has not run, and the first page
// would read a context that was never made. Exported by the engine for this, not declared in its public
// headers.
Q_DECL_IMPORT void initialize();
} // namespace QtWebEngineCore

namespace molvan::webengine {

namespace {

class QtWebEngineModule final : public platform::WebEngineModule {
public:
    platform::WebEnginePage* makePage(platform::WebPageOwner& owner, QWidget* parent) override
    {
        return new EngineView(owner, parent);
    }
    [[nodiscard]] int livePages() const override { return EngineView::livePages(); }
};

} // namespace

} // namespace molvan::webengine

extern "C" Q_DECL_EXPORT int molvan_webengine_module_version()
{
    return molvan::platform::kWebEngineModuleVersion;
}

extern "C" Q_DECL_EXPORT molvan::platform::WebEngineModule* molvan_webengine_module()
{
    if (!QOpenGLContext::globalShareContext())
        QtWebEngineCore::initialize();
    static molvan::webengine::QtWebEngineModule module;
    return &module;
}
