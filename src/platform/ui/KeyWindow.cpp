#include "platform/ui/KeyWindow.h"

#include "molvan/ViewController.h"

namespace molvan::ui {

namespace {
std::weak_ptr<ViewController>& root()
{
    static std::weak_ptr<ViewController> r;
    return r;
}
} // namespace

void KeyWindow::set(const std::shared_ptr<ViewController>& controller)
{
    root() = controller;
}

std::shared_ptr<ViewController> KeyWindow::rootViewController()
{
    return root().lock();
}

QWidget* KeyWindow::window()
{
    auto r = rootViewController();
    return r ? r->view()->window() : nullptr;
}

std::shared_ptr<ViewController> KeyWindow::topMostViewController()
{
    auto r = rootViewController();
    return r ? r->topMostPresented() : nullptr;
}

} // namespace molvan::ui
