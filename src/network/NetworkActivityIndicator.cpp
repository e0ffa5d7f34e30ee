#include "network/NetworkActivityIndicator.h"

namespace molvan {

namespace {
bool g_visible = false;
NetworkActivityIndicator::Observer& observer()
{
    static NetworkActivityIndicator::Observer o;
    return o;
}
} // namespace

void NetworkActivityIndicator::setVisible(bool visible)
{
    g_visible = visible;
    if (observer())
        observer()(visible);
}

bool NetworkActivityIndicator::isVisible()
{
    return g_visible;
}

void NetworkActivityIndicator::setObserver(Observer o)
{
    observer() = std::move(o);
}

} // namespace molvan
