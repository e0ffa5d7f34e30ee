#include "platform/ui/Button.h"

#include "platform/image/Image.h"
#include "platform/ui/Font.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace molvan::ui {

namespace {

// Which of two colours looks lighter: the relative luminance of their linear components.
double perceivedLightness(const QColor& c)
{
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

Button::Button(QWidget* parent)
    : QAbstractButton(parent)
{
    setFont(systemFont(Fonts::systemFontSize, FontWeight::bold));
    setCursor(Qt::PointingHandCursor);
}

void Button::setTitle(const QString& title)
{
    setText(title);
    updateGeometry();
    update();
}

void Button::setImage(const QImage& image)
{
    m_image = image;
    updateGeometry();
    update();
}

void Button::setAppearance(const ButtonAppearance& appearance)
{
    m_appearance = appearance;
    update();
}

QSize Button::sizeHint() const
{
    const QSizeF text = measureText(this->text(), font());
    const int imageWidth = m_image.isNull() ? 0 : m_image.width() + 8;
    return QSize(int(text.width()) + imageWidth + 32, std::max(int(text.height()), m_image.height()) + 16);
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A border thinner than one device pixel would be smeared over a pixel at a fraction of its colour
    // and read as a faint smudge (half a point on a screen of one pixel a point): it is drawn as one
    // whole pixel, the thinnest line the screen shows crisply.
    const double borderWidth = m_appearance.borderWidth > 0
        ? std::max(m_appearance.borderWidth, 1.0 / std::max(1.0, devicePixelRatioF()))
        : 0.0;
    const QRectF r = QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    QPainterPath path;
    path.addRoundedRect(r, m_appearance.cornerRadius, m_appearance.cornerRadius);
    QColor background = m_appearance.background;
    QColor title = m_appearance.title;
    if (isDown()) {
        // Pressed, the darker of the two gets darker, so the title reads at least as well as at rest:
        // a white title's fill darkens, a dark title on a light fill (a bordered button) darkens itself.
        if (background.alpha() > 0 && perceivedLightness(title) < perceivedLightness(background))
            title = title.darker(130);
        else
            background = background.darker(115);
    }
    p.fillPath(path, background);
    if (borderWidth > 0) {
        p.setPen(QPen(m_appearance.border, borderWidth));
        p.drawPath(path);
    }
    QRectF content = rect();
    if (!m_image.isNull()) {
        const QImage drawn = m_appearance.tint ? imaging::tinted(m_image, *m_appearance.tint) : m_image;
        const double textWidth = text().isEmpty() ? 0 : measureText(text(), font()).width() + 8;
        const double x = (width() - drawn.width() - textWidth) / 2;
        p.drawImage(QPointF(x, (height() - drawn.height()) / 2.0), drawn);
        content.setLeft(x + drawn.width() + 8);
        content.setWidth(textWidth);
    }
    if (!text().isEmpty()) {
        p.setPen(title);
        p.setFont(font());
        p.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text());
    }
}

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    resize(sizeHint());
    // clicked is the user's change; toggled would also fire for setOn() from code.
    connect(this, &QAbstractButton::clicked, this, [this](bool on) { emit valueChanged(on); });
}

void Switch::setOnTint(const QColor& color)
{
    m_onTint = color;
    update();
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    p.fillPath(path, isChecked() ? m_onTint : QColor(120, 120, 128, 60));
    const double d = track.height() - 4;
    const double x = isChecked() ? track.right() - d - 2 : track.left() + 2;
    p.setBrush(isEnabled() ? Qt::white : QColor(240, 240, 240));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

} // namespace molvan::ui
