#include "ui/paysheet/ContentView.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "ui/paysheet/ContentPage.h"
#include "ui/paysheet/Paysheet.h"

#include <algorithm>

namespace molvan {

namespace {
constexpr const char* ownerKey = "_molvan_contentViewOwner";
}

QString ContentView::id()
{
    return ui::describe(contentView());
}

bool ContentView::isVisible()
{
    return !contentView()->isHidden();
}

double ContentView::rowWidth() const
{
    const double margins = isPaysheetRow() ? 2 * Paysheet::config().contentViewSideMargin : 0.0;
    return std::max(0.0, ui::Screen::bounds().width() - margins);
}

ui::ConstraintList ContentView::contentConstraints(QWidget*, const ContentPage&)
{
    return {};
}

ContentView* ContentView::from(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* v = dynamic_cast<ContentView*>(widget))
        return v;
    const QVariant owner = widget->property(ownerKey);
    return owner.isValid() ? reinterpret_cast<ContentView*>(owner.value<quintptr>()) : nullptr;
}

void ContentView::registerContentWidget(QWidget* widget, ContentView* view)
{
    widget->setProperty(ownerKey, QVariant::fromValue(reinterpret_cast<quintptr>(view)));
}

void attachContentView(ContentView& view, QWidget* host, const ContentPage& page)
{
    QWidget* widget = view.contentView();
    ui::addSubview(host, widget);
    ui::Constraint::deactivate(ui::constraintsHeldBy(widget));
    const auto constraints = view.contentConstraints(host, page);
    if (!constraints.empty()) {
        ui::setTranslatesAutoresizingMask(widget, false);
        ui::Constraint::activate(constraints);
    }
}

void installContentView(ContentView& view, QWidget* host, const ContentPage& page)
{
    attachContentView(view, host, page);
    ui::layoutIfNeeded(view.contentView());
}

ui::ConstraintList recursiveConstraints(QWidget* root, const ContentPage& page)
{
    ui::ConstraintList out;
    for (QWidget* w : ui::recursiveSubviews(root)) {
        ContentView* v = ContentView::from(w);
        if (!v || !w->parentWidget())
            continue;
        const auto list = v->contentConstraints(w->parentWidget(), page);
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

ContentView* findRelativeView(QWidget* view, const QString& id)
{
    QWidget* parent = view ? view->parentWidget() : nullptr;
    if (!parent)
        return nullptr;
    for (QWidget* sibling : ui::subviews(parent)) {
        if (sibling == view)
            continue;
        if (ContentView* v = ContentView::from(sibling); v && v->staticId() == id)
            return v;
    }
    return nullptr;
}

} // namespace molvan
