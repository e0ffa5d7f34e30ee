#include "support/LayoutCheck.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/currency/SpacedTextLabel.h"
#include "ui/paysheet/PaysheetBars.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>
#include <map>
#include <optional>

namespace molvan::test {

namespace {

// Frames are whole pixels and measured text is fractional: a text may reach this far past its frame,
// which no one sees.
constexpr double slack = 1.0;

const QString panelName = QStringLiteral("checkoutBackground");

// One text as its view draws it, in the view's coordinates.
struct Text {
    QWidget* view = nullptr;
    QString part;  // which of the view's texts, when it draws several
    QString text;
    QRectF box;    // the room the view gives it
    QRectF drawn;  // where its lines go, the whole of them, cut or not
    bool elides = false;
};

QString className(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// The view's way down from the window: object names, class names where a view has none; plain
// unnamed containers and the scroll areas' inner widgets say nothing and are left out.
QString pathOf(const QWidget* view, const QWidget* window)
{
    QStringList parts;
    for (const QWidget* w = view; w && w != window; w = w->parentWidget()) {
        const QString name = w->objectName();
        if (w != view
            && (name.startsWith(QLatin1String("qt_scrollarea")) || name == QLatin1String("TableViewContent")
                || (name.isEmpty() && className(w) == "QWidget")))
            continue;
        parts.prepend(name.isEmpty() ? className(w) : name);
    }
    return parts.join(QLatin1Char('/')) + QStringLiteral(" (%1)").arg(className(view));
}

QRect inWindow(const QWidget* view, const QWidget* window, const QRect& local)
{
    return local.translated(view->mapTo(window, QPoint()));
}

QRectF inWindow(const QWidget* view, const QWidget* window, const QRectF& local)
{
    return local.translated(QPointF(view->mapTo(window, QPoint())));
}

// What of `view` can be seen on the window: its rectangle cut by every view above it.
QRect seenArea(const QWidget* view, const QWidget* window)
{
    QRect seen = inWindow(view, window, view->rect());
    for (const QWidget* a = view->parentWidget(); a && a != window; a = a->parentWidget())
        seen &= inWindow(a, window, a->rect());
    return seen & window->rect();
}

bool fadedOut(const QWidget* view)
{
    if (ui::alpha(view) <= 0.01)
        return true;
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect && effect->isEnabled() && effect->opacity() <= 0.01;
}

bool shown(const QWidget* view, const QWidget* window)
{
    if (!view->isVisibleTo(window))
        return false;
    for (const QWidget* a = view; a && a != window; a = a->parentWidget())
        if (fadedOut(a))
            return false;
    return true;
}

// Parked wholly outside the view that holds it, or inside a view that is: out of sight on purpose.
bool parked(const QWidget* view, const QWidget* window)
{
    for (const QWidget* a = view; a && a != window; a = a->parentWidget())
        if (const QWidget* parent = a->parentWidget();
            parent && !parent->rect().intersects(QRect(a->pos(), a->size().expandedTo(QSize(1, 1)))))
            return true;
    return false;
}

// ---- the texts of the views that draw text, measured as each draws it

void labelTexts(QLabel* label, std::vector<Text>& out)
{
    if (label->text().isEmpty())
        return;
    Text t{.view = label, .text = label->text()};
    if (auto* spaced = qobject_cast<SpacedTextLabel*>(label); spaced && spaced->lineSpacing() > 0) {
        // Drawn as a document of the label's width, centred when the label centres vertically.
        const double height = spaced->spacedHeight(spaced->width());
        const double top = spaced->alignment() & Qt::AlignVCenter ? std::max(0.0, (spaced->height() - height) / 2) : 0.0;
        t.box = QRectF(spaced->rect());
        t.drawn = QRectF(0, top, spaced->width(), height);
        out.push_back(t);
        return;
    }
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    t.box = QRectF(room);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (rich) {
        // A rich text is a document the label both measures and draws.
        const QSize needs(label->wordWrap() ? room.width() : label->sizeHint().width() - 2 * margin,
            (label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height())
                - (label->height() - room.height()));
        t.drawn = QRectF(QStyle::alignedRect(label->layoutDirection(), label->alignment(), needs, room));
        out.push_back(t);
        return;
    }
    const int flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()))
        | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    t.drawn = QFontMetricsF(label->font(), label).boundingRect(t.box, flags, label->text());
    out.push_back(t);
}

void buttonTexts(ui::Button* button, std::vector<Text>& out)
{
    if (button->text().isEmpty())
        return;
    // The title goes centred on one line in the whole button, or beside its image in the room the
    // title's measure leaves.
    QRectF content = QRectF(button->rect());
    if (!button->image().isNull()) {
        const double textWidth = ui::measureText(button->text(), button->font()).width() + 8;
        const double x = (button->width() - button->image().width() - textWidth) / 2;
        content.setLeft(x + button->image().width() + 8);
        content.setWidth(textWidth);
    }
    Text t{.view = button, .text = button->text()};
    t.box = content & QRectF(button->rect());
    t.drawn = QFontMetricsF(button->font(), button).boundingRect(content, Qt::AlignCenter | Qt::TextSingleLine, button->text());
    out.push_back(t);
}

void pushButtonTexts(QPushButton* button, std::vector<Text>& out)
{
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    Text t{.view = button, .text = button->text()};
    t.box = QRectF(button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button));
    t.drawn = QFontMetricsF(button->font(), button).boundingRect(t.box, Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
    out.push_back(t);
}

void segmentTexts(ui::SegmentedControl* control, std::vector<Text>& out)
{
    const QFontMetricsF metrics(control->font(), control);
    const QFontMetrics whole(control->font(), control);
    for (int i = 0; i < control->numberOfSegments(); ++i) {
        const QString title = control->titleForSegment(i);
        if (title.isEmpty())
            continue;
        // Each title goes on one line in its segment, inside the thumb's inset, cut with an ellipsis
        // where it is too long.
        const QRectF segment = QRectF(control->segmentRect(i)).adjusted(2, 2, -2, -2);
        const QString drawn = whole.elidedText(title, Qt::ElideRight, int(segment.width()) - 8);
        Text t{.view = control, .part = QStringLiteral("segment %1").arg(i), .text = title, .box = segment, .elides = true};
        t.drawn = metrics.boundingRect(segment, Qt::AlignCenter | Qt::TextSingleLine, drawn);
        out.push_back(t);
    }
}

std::vector<Text> textsOf(QWidget* view)
{
    std::vector<Text> out;
    if (auto* control = qobject_cast<ui::SegmentedControl*>(view))
        segmentTexts(control, out);
    else if (auto* button = qobject_cast<ui::Button*>(view))
        buttonTexts(button, out);
    else if (auto* push = qobject_cast<QPushButton*>(view))
        pushButtonTexts(push, out);
    else if (auto* label = qobject_cast<QLabel*>(view))
        labelTexts(label, out);
    return out;
}

// ---- rows

// The table a widget is the content of (the rows' parent), if it is one.
const ui::TableView* tableOf(const QWidget* content)
{
    const QWidget* viewport = content ? content->parentWidget() : nullptr;
    const auto* table = viewport ? qobject_cast<const ui::TableView*>(viewport->parentWidget()) : nullptr;
    return table && table->widget() == content ? table : nullptr;
}

// The row of a view: the innermost item of a table or collection, or view of a bar, that holds it;
// cut when that row or one around it lies partly outside the table or strip that shows it.
struct Place {
    const QWidget* row = nullptr;
    bool cut = false;
};

Place placeOf(const QWidget* view, const QWidget* window)
{
    Place place;
    for (const QWidget* a = view; a && a != window; a = a->parentWidget()) {
        const QWidget* parent = a->parentWidget();
        if (!parent)
            break;
        // What the table or strip itself shows, whether or not the views around it show all of that:
        // a table taller than the panel does not make its rows cut.
        QRect showing;
        if (qobject_cast<const ui::CollectionView*>(parent))
            showing = inWindow(parent, window, parent->rect());
        else if (const ui::TableView* table = tableOf(parent))
            showing = inWindow(table->viewport(), window, table->viewport()->rect());
        else if (!qobject_cast<const PaysheetHeaderView*>(parent) && !qobject_cast<const PaysheetFooterView*>(parent))
            continue;
        if (!place.row)
            place.row = a;
        if (!showing.isNull() && !showing.contains(inWindow(a, window, a->rect())))
            place.cut = true;
    }
    return place;
}

QString sizeText(QSizeF size)
{
    return QStringLiteral("%1x%2").arg(size.width(), 0, 'f', 1).arg(size.height(), 0, 'f', 1);
}

// Beyond `outer` by more than the slack on some side.
bool reachesOut(const QRectF& inner, const QRectF& outer)
{
    return inner.left() < outer.left() - slack || inner.top() < outer.top() - slack || inner.right() > outer.right() + slack
        || inner.bottom() > outer.bottom() + slack;
}

} // namespace

std::string LayoutFault::description() const
{
    return QStringLiteral("%1 \"%2\": %3 (frame %4,%5 %6x%7 in the window, its text needs %8)")
        .arg(view, text, problem)
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(sizeText(needs))
        .toStdString();
}

std::vector<LayoutFault> layoutFaults(const QWidget* window)
{
    std::vector<LayoutFault> faults;
    if (!window)
        return {{.problem = QStringLiteral("there is no window")}};
    const QWidget* panel = nullptr;
    for (const QWidget* candidate : window->findChildren<QWidget*>(panelName))
        if (shown(candidate, window))
            panel = candidate;
    if (!panel)
        return {{.view = pathOf(window, nullptr), .problem = QStringLiteral("no sheet is shown on the window")}};
    const QRectF panelArea = QRectF(inWindow(panel, window, panel->rect()));
    const QWidget* sheet = panel->parentWidget() && panel->parentWidget() != window ? panel->parentWidget() : panel;

    struct Shown {
        Text text;
        QString name;
        Place place;
        QRectF seen; // the part of its lines that can show: inside its view, in the window
    };
    std::vector<Shown> texts;
    for (QWidget* view : sheet->findChildren<QWidget*>()) {
        if (!shown(view, window))
            continue;
        for (Text& t : textsOf(view)) {
            const Place place = placeOf(view, window);
            // A row the sheet has collapsed or that lies wholly off the window is not read, nor a view
            // parked wholly outside the view that holds it (an alert waiting at the side to slide in);
            // a view with no room inside a shown row is, for its text is lost there.
            const QWidget* holder = place.row ? place.row : view->parentWidget();
            if (holder && seenArea(holder, window).isEmpty())
                continue;
            if (parked(view, window))
                continue;
            QString name = pathOf(view, window);
            if (!t.part.isEmpty())
                name += QStringLiteral(" [%1]").arg(t.part);
            const QRectF seen = inWindow(view, window, t.drawn & t.box & QRectF(view->rect()));
            texts.push_back({t, name, place, seen});
        }
    }

    for (const Shown& s : texts) {
        const Text& t = s.text;
        const QRect frame = inWindow(t.view, window, t.box.toAlignedRect());
        const auto fault = [&](const QString& problem) {
            faults.push_back({.view = s.name, .text = t.text, .frame = frame, .needs = t.drawn.size(), .problem = problem});
        };
        const bool tooWide = !t.elides && t.drawn.width() > t.box.width() + slack;
        const bool tooTall = t.drawn.height() > t.box.height() + slack;
        if (tooWide || tooTall)
            fault(tooTall && tooWide ? QStringLiteral("does not fit its frame: too narrow and too low")
                    : tooTall       ? QStringLiteral("does not fit its frame: too low for its lines")
                                    : QStringLiteral("does not fit its frame: too narrow for its line"));
        if (s.seen.isEmpty())
            continue;
        if (s.place.row && reachesOut(s.seen, QRectF(inWindow(s.place.row, window, s.place.row->rect()))))
            fault(QStringLiteral("reaches out of its row %1").arg(pathOf(s.place.row, window)));
        if (!s.place.cut && reachesOut(s.seen, panelArea))
            fault(QStringLiteral("reaches out of the sheet's panel"));
    }

    // Texts of one row drawn over each other, each pair once.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Shown& a = texts[i];
            const Shown& b = texts[j];
            if (!a.place.row || a.place.row != b.place.row || a.seen.isEmpty() || b.seen.isEmpty())
                continue;
            if (a.text.view != b.text.view && (a.text.view->isAncestorOf(b.text.view) || b.text.view->isAncestorOf(a.text.view)))
                continue;
            const QRectF common = a.seen & b.seen;
            if (common.width() <= slack || common.height() <= slack)
                continue;
            faults.push_back({.view = a.name,
                .text = a.text.text,
                .frame = inWindow(a.text.view, window, a.text.box.toAlignedRect()),
                .needs = a.text.drawn.size(),
                .problem = QStringLiteral("is drawn over %1 \"%2\"").arg(b.name, b.text.text)});
        }
    }
    return faults;
}

::testing::AssertionResult sheetLaidOut(const QWidget* window)
{
    const auto faults = layoutFaults(window);
    if (faults.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the sheet's texts do not show whole (" << faults.size() << (faults.size() == 1 ? " fault):" : " faults):");
    for (const LayoutFault& fault : faults)
        failure << "\n  " << fault.description();
    return failure;
}

} // namespace molvan::test
