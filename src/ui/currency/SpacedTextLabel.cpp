#include "ui/currency/SpacedTextLabel.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace molvan {

namespace {

// The text as a document: plain text, the label's font, alignment and colour, line spacing added.
void fill(QTextDocument& document, const QLabel& label, double spacing, double width)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(label.font());
    document.setPlainText(label.text());
    document.setTextWidth(width);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(label.alignment() & Qt::AlignHorizontal_Mask);
    if (spacing > 0)
        block.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(block);
    QTextCharFormat character;
    character.setForeground(label.palette().color(QPalette::WindowText));
    cursor.mergeCharFormat(character);
}

} // namespace

SpacedTextLabel::SpacedTextLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void SpacedTextLabel::setLineSpacing(double spacing)
{
    m_lineSpacing = spacing;
    updateGeometry();
    update();
}

double SpacedTextLabel::spacedHeight(double width) const
{
    QTextDocument document;
    fill(document, *this, m_lineSpacing, width);
    return document.size().height();
}

void SpacedTextLabel::paintEvent(QPaintEvent* event)
{
    if (m_lineSpacing <= 0) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QTextDocument document;
    fill(document, *this, m_lineSpacing, width());
    const double top = alignment() & Qt::AlignVCenter ? std::max(0.0, (height() - document.size().height()) / 2) : 0.0;
    painter.translate(0, top);
    document.drawContents(&painter);
}

} // namespace molvan
