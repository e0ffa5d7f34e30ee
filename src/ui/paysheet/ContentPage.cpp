#include "ui/paysheet/ContentPage.h"

#include "platform/ui/View.h"

namespace molvan {

bool ContentPage::hasView(const QString& id, PaysheetSection section) const
{
    return indexOfView(id, section).has_value();
}

std::optional<int> ContentPage::indexOfView(const QString& id, PaysheetSection section) const
{
    const auto& list = views(section);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->staticId() == id)
            return int(i);
    return std::nullopt;
}

ContentViewPtr ContentPage::getView(const QString& id, PaysheetSection section) const
{
    const auto i = indexOfView(id, section);
    return i ? views(section)[std::size_t(*i)] : nullptr;
}

void ContentPage::appendView(ContentViewPtr view, PaysheetSection section)
{
    auto list = views(section);
    list.push_back(std::move(view));
    setViews(section, std::move(list));
}

void ContentPage::appendViews(const ContentViews& more, PaysheetSection section)
{
    auto list = views(section);
    list.insert(list.end(), more.begin(), more.end());
    setViews(section, std::move(list));
}

bool ContentPage::insertView(ContentViewPtr view, PaysheetSection section, int index)
{
    return insertViews({std::move(view)}, section, index);
}

bool ContentPage::insertViews(const ContentViews& more, PaysheetSection section, int index)
{
    auto list = views(section);
    if (index < 0 || std::size_t(index) > list.size())
        return false;
    list.insert(list.begin() + index, more.begin(), more.end());
    setViews(section, std::move(list));
    return true;
}

ContentViewPtr ContentPage::removeView(PaysheetSection section, int index)
{
    auto list = views(section);
    if (index < 0 || std::size_t(index) >= list.size())
        return nullptr;
    auto removed = list[std::size_t(index)];
    list.erase(list.begin() + index);
    setViews(section, std::move(list));
    return removed;
}

void ContentPage::removeView(PaysheetSection section, const QString& id)
{
    ContentViews kept;
    for (const auto& v : views(section))
        if (!v || v->staticId() != id)
            kept.push_back(v);
    setViews(section, std::move(kept));
}

ContentViews ContentPage::removeAllViews(PaysheetSection section)
{
    auto removed = views(section);
    setViews(section, {});
    return removed;
}

ContentViews ContentPage::allContentViews(PaysheetSection section) const
{
    ContentViews all;
    std::vector<ContentView*> level;
    for (const auto& v : views(section)) {
        all.push_back(v);
        level.push_back(v.get());
    }
    while (!level.empty()) {
        std::vector<ContentView*> next;
        for (ContentView* v : level) {
            if (!v)
                continue;
            for (QWidget* child : ui::subviews(v->contentView())) {
                if (ContentView* c = ContentView::from(child)) {
                    next.push_back(c);
                    // Nested views are not held by the page: hand out non-owning pointers.
                    all.push_back(ContentViewPtr(ContentViewPtr(), c));
                }
            }
        }
        level = std::move(next);
    }
    return all;
}

ContentView* ContentPage::findContentView(const QString& id, PaysheetSection section) const
{
    for (const auto& v : allContentViews(section))
        if (v && v->staticId() == id)
            return v.get();
    return nullptr;
}

} // namespace molvan
