#include "ui/paysheet/Labels.h"

#include "platform/ui/Font.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/paysheet/Paysheet.h"

#include <QEvent>

#include <cmath>

namespace molvan {

double requiredHeight(const QLabel* label, std::optional<QRectF> frame)
{
    // The label's own width when no other is given: a text measured at some other width (half the
    // screen's, say) is too short for its frame where the screen is wider than the window.
    const double width = frame ? frame->width() : ui::frame(label).width();
    return ui::measureText(label->text(), label->font(), width).height();
}

void setKerning(QLabel* label, double kerning)
{
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    label->setFont(font);
}

void setPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void setTextColor(QLabel* label, const QColor& color)
{
    const QPalette& current = label->palette();
    QPalette palette = current;
    palette.setColor(QPalette::WindowText, color);
    // A label that already draws in this colour as its own keeps its palette: setting it again would
    // only make Qt resolve it against the parent's and the application's once more, which every
    // payload did for each label of the currency rows. A label that draws in it only by inheritance
    // (or has it in some colour groups only) still takes it as its own, so it keeps it when the
    // parent's or the application's palette changes.
    if (palette.resolveMask() == current.resolveMask() && palette == current)
        return;
    label->setPalette(palette);
}

double heightOfText(const QLabel* label, std::optional<double> width)
{
    if (label->text().isEmpty())
        return 0.0;
    return width ? requiredHeight(label, QRectF(0, 0, *width, 0)) : requiredHeight(label);
}

void setUpTextLabel(QLabel* label, const QFont& font, const QString& name, Qt::Alignment alignment)
{
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setFont(font);
}

InsetLabel::InsetLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void InsetLabel::setContentInsets(const QMarginsF& insets)
{
    m_insets = insets;
    applyInsets();
    updateGeometry();
}

void InsetLabel::applyInsets()
{
    const QMargins margins(int(std::lround(m_insets.left())), int(std::lround(m_insets.top())),
        int(std::lround(m_insets.right())), int(std::lround(m_insets.bottom())));
    if (contentsMargins() != margins)
        setContentsMargins(margins);
}

bool InsetLabel::event(QEvent* e)
{
    const bool handled = QLabel::event(e);
    // A frame recomputes its contents margins from its frame width when it changes parent or style,
    // and a label still without a size loses them to zero: the insets are put back each time.
    switch (e->type()) {
    case QEvent::ParentChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
    case QEvent::FontChange:
        applyInsets();
        break;
    default:
        break;
    }
    return handled;
}

QSize InsetLabel::sizeHint() const
{
    return QLabel::sizeHint();
}

int InsetLabel::heightForWidth(int width) const
{
    return QLabel::heightForWidth(width);
}

UnconstrainedTextLabel::UnconstrainedTextLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    ui::setTypeName(this, typeId());
}

double UnconstrainedTextLabel::desiredHeight()
{
    return ui::frame(this).height();
}

HeaderTitleLabel::HeaderTitleLabel(const QString& title)
{
    setObjectName("HeaderTitleLabel");
    ui::setTypeName(this, typeId());
    setTextFormat(Qt::PlainText);
    setFont(Paysheet::config().headerFont);
    setAlignment(Qt::AlignCenter);
    setText(title);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colorOf(ColorType::label));
    setPalette(p);
}

double HeaderTitleLabel::desiredHeight()
{
    return ui::measureText(text(), font()).height() + 2 * Paysheet::config().gridSize;
}

ui::ConstraintList HeaderTitleLabel::contentConstraints(QWidget* host, const ContentPage&)
{
    using A = ui::Attribute;
    const double side = Paysheet::config().contentViewSideMargin;
    return {
        ui::anchor(this, A::bottom).equalTo(ui::anchor(host, A::bottom), -Paysheet::config().gridSize),
        ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading), side),
        ui::anchor(this, A::trailing).equalTo(ui::anchor(host, A::trailing), -side),
    };
}

} // namespace molvan
