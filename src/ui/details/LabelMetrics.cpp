#include "ui/details/LabelMetrics.h"

#include "platform/ui/Font.h"
#include "platform/ui/View.h"
#include "ui/paysheet/Labels.h"

#include <QPointer>

#include <algorithm>

namespace molvan {

double LabelMetrics::fittedHeight(const QLabel* label, double width)
{
    if (label->text().isEmpty())
        return 0.0;
    return ui::measureText(label->text(), label->font(), width).height();
}

double LabelMetrics::insetHeight(const InsetLabel* label, double width)
{
    const QMarginsF insets = label->contentInsets();
    return fittedHeight(label, std::max(0.0, width - insets.left() - insets.right())) + insets.top() + insets.bottom();
}

QSizeF LabelMetrics::naturalSize(const QLabel* label)
{
    if (label->text().isEmpty())
        return {};
    return ui::measureText(label->text(), label->font());
}

void LabelMetrics::style(QLabel* label, const QFont& font, const QColor& color, Qt::Alignment alignment, bool wraps)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setWordWrap(wraps);
}

void LabelMetrics::fade(const ContentView::AnimationAdder& animation, QWidget* view, double alpha)
{
    if (!animation)
        return;
    QPointer<QWidget> target(view);
    animation([target, alpha] {
        if (target)
            ui::setAlpha(target, alpha);
    });
}

} // namespace molvan
