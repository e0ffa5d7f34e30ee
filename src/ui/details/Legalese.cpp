#include "ui/details/Legalese.h"

#include "platform/ui/Font.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/paysheet/Paysheet.h"

#include <cmath>

namespace molvan {

using A = ui::Attribute;

Legalese::Legalese()
    : m_label(new QLabel)
{
    setUp();
}

Legalese::Legalese(const QString& text, std::optional<QString> destination)
    : Legalese()
{
    setText(text);
    if (destination)
        makeTappable([page = *destination] { Paysheet::presentPage(page); });
}

Legalese::Legalese(const QString& text, Action action)
    : Legalese()
{
    setText(text);
    makeTappable(std::move(action));
}

Legalese::Legalese(const AttributedString& text, std::optional<QString> destination)
    : Legalese(text.string(), std::move(destination))
{
    setText(text);
}

Legalese::Legalese(const AttributedString& text, Action action)
    : Legalese(text.string(), std::move(action))
{
    setText(text);
}

void Legalese::setUp()
{
    setObjectName("Legalese");
    ui::setTypeName(this, typeId());
    m_label->setObjectName("legaleseLabel");
    LabelMetrics::style(m_label, Paysheet::config().primaryFont, colorOf(ColorType::primary), Qt::AlignCenter, true);
    // Placed by the legal text's constraints (centred at its fitted size), never by its own frame.
    ui::setTranslatesAutoresizingMask(m_label, false);
    ui::addSubview(this, m_label);
}

void Legalese::setAttributedText(AttributedString text)
{
    setText(text);
}

void Legalese::tap()
{
    if (m_action)
        m_action();
}

void Legalese::setText(const QString& text)
{
    m_text = AttributedString(text);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(text);
    fitLabel(text);
}

void Legalese::setText(const AttributedString& text)
{
    m_text = text;
    // Our own composed wording; every run is escaped, so no part of it can act as markup.
    m_label->setTextFormat(Qt::RichText);
    m_label->setText(QStringLiteral("<div align=\"center\">") + text.toHtml() + QStringLiteral("</div>"));
    fitLabel(text.string());
}

void Legalese::fitLabel(const QString& plain)
{
    // Fitted to its characters on one line: the wording is short, and the label keeps this size.
    const QSizeF fitted = plain.isEmpty() ? QSizeF() : ui::measureText(plain, m_label->font());
    ui::setFrame(m_label, QRectF(ui::frame(m_label).topLeft(), QSizeF(std::ceil(fitted.width()) + 2, std::ceil(fitted.height()))));
}

void Legalese::makeTappable(Action action)
{
    if (!action)
        return;
    m_tappable = true;
    m_action = std::move(action);
    ui::addTapGesture(this, {.action = [this](const ui::Tap&) { tap(); }});
}

double Legalese::desiredHeight()
{
    return ui::frame(m_label).height() + 2 * Paysheet::config().gridSize;
}

ui::ConstraintList Legalese::contentConstraints(QWidget* host, const ContentPage&)
{
    const QSizeF labelSize = ui::frame(m_label).size();
    return {
        ui::anchor(this, A::bottom).equalTo(ui::anchor(host, A::bottom), -Paysheet::config().gridSize),
        ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading)),
        ui::anchor(this, A::trailing).equalTo(ui::anchor(host, A::trailing)),
        ui::anchor(this, A::height).equalTo(desiredHeight()),
        ui::anchor(m_label, A::width).equalTo(labelSize.width()),
        ui::anchor(m_label, A::height).equalTo(labelSize.height()),
        ui::anchor(m_label, A::leading).equalTo(ui::anchor(this, A::centerX), -0.5 * labelSize.width()),
        ui::anchor(m_label, A::centerY).equalTo(ui::anchor(this, A::centerY)),
    };
}

} // namespace molvan
