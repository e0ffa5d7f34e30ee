#include "platform/ui/ViewState.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace molvan::ui {

namespace {

struct Entry {
    // Whether the widget the entry was made for is still alive: a new widget may come to the address
    // of a destroyed one before the entry's clean-up ran (a widget written to during its own teardown).
    QPointer<const QObject> alive;
    ViewState state;
};

std::unordered_map<const QObject*, Entry>& table()
{
    static auto* const entries = new std::unordered_map<const QObject*, Entry>;
    return *entries;
}

} // namespace

ViewState& ViewState::of(const QWidget* view)
{
    auto& entries = table();
    auto [it, made] = entries.try_emplace(view);
    if (made || !it->second.alive) {
        it->second = Entry{view, {}};
        QObject::connect(view, &QObject::destroyed, [view] { table().erase(view); });
    }
    return it->second.state;
}

const ViewState* ViewState::find(const QWidget* view)
{
    const auto& entries = table();
    const auto it = entries.find(view);
    if (it == entries.end() || !it->second.alive)
        return nullptr;
    return &it->second.state;
}

} // namespace molvan::ui
