#pragma once

#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QMarginsF>
#include <QRectF>

#include <optional>

namespace molvan {

// The height a label's text needs: its font and text wrapped at word boundaries, unlimited lines, in
// `frame`'s width, or without a frame in the label's own. A view that asks before it has placed the
// label passes the width it will give it.
//
//   double h = requiredHeight(label, QRectF(0, 0, textWidth, 0));
//   ui::setFrame(label, {x, y, textWidth, h});
[[nodiscard]] double requiredHeight(const QLabel* label, std::optional<QRectF> frame = std::nullopt);

// Shows the label's text with that letter spacing (points) over its whole length.
void setKerning(QLabel* label, double kerning);

// Text from outside goes into labels as plain text only; this is the one way our labels take it.
void setPlainText(QLabel* label, const QString& text);

// The colour the label draws its text in, set as the label's own (it no longer follows the parent's
// or the application's palette for it); a label that has that colour as its own already is left as it is.
void setTextColor(QLabel* label, const QColor& color);

// requiredHeight(label) at `width` (without one, the label's own), or none for a label without text.
[[nodiscard]] double heightOfText(const QLabel* label, std::optional<double> width = std::nullopt);

// Names the label and makes it a word-wrapped plain-text label in `font`, aligned as asked.
void setUpTextLabel(QLabel* label, const QFont& font, const QString& name, Qt::Alignment alignment);

// A new word-wrapped plain-text label (or a subclass of one) in `font`, found by `name`.
//
//   QLabel* title = makeTextLabel(this, config.primaryFont, "titleLabel", Qt::AlignHCenter | Qt::AlignTop);
template<typename Label = QLabel>
Label* makeTextLabel(QWidget* parent, const QFont& font, const char* name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new Label(parent);
    setUpTextLabel(label, font, QString::fromLatin1(name), alignment);
    return label;
}

// A label that draws its text inside insets; its natural size grows by them.
class InsetLabel : public QLabel {
    Q_OBJECT
public:
    explicit InsetLabel(QWidget* parent = nullptr);
    void setContentInsets(const QMarginsF& insets);
    [[nodiscard]] QMarginsF contentInsets() const { return m_insets; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void applyInsets();

    QMarginsF m_insets;
};

// A label that is a content view without constraints of its own: it keeps the frame it is given and
// asks for its frame's height.
class UnconstrainedTextLabel : public QLabel, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(UnconstrainedTextLabel)
    explicit UnconstrainedTextLabel(QWidget* parent = nullptr);
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
};

// The title label of a page's header; found by its type name.
class HeaderTitleLabel : public QLabel, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(HeaderTitleLabel)
    explicit HeaderTitleLabel(const QString& title = {});
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;
};

} // namespace molvan
