#include "ui/foundation/Resources.h"

#include <QtGlobal>

// Outside any namespace, as the resource compiler's registration function is.
static void registerMolvanResources()
{
    Q_INIT_RESOURCE(molvan);
}

namespace molvan {

void initResources()
{
    static const bool done = [] {
        registerMolvanResources();
        return true;
    }();
    (void)done;
}

} // namespace molvan
