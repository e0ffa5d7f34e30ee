#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>

#include <functional>
#include <optional>

namespace molvan::ui {

// How a button looks, as one record tests can read back: background, title colour, an optional tint
// for its image, a border and the corner radius.
struct ButtonAppearance {
    QColor background = Qt::transparent;
    QColor title = Qt::black;
    std::optional<QColor> tint;
    QColor border = Qt::transparent;
    double borderWidth = 0;
    double cornerRadius = 0;
    bool operator==(const ButtonAppearance&) const = default;
};

// A flat button drawn from its appearance record: title centred (plain text), optional image before it.
//
//   auto* cta = new ui::Button(parent);
//   cta->setTitle(I18n::payNow());
//   cta->setAppearance({.background = QColor(0x0070BA), .title = Qt::white, .cornerRadius = 24});
//   connect(cta, &QAbstractButton::clicked, [] { pay(); });
class Button : public QAbstractButton {
    Q_OBJECT
public:
    explicit Button(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    [[nodiscard]] QString title() const { return text(); }
    void setImage(const QImage& image);
    [[nodiscard]] const QImage& image() const { return m_image; }
    void setAppearance(const ButtonAppearance& appearance);
    [[nodiscard]] const ButtonAppearance& appearance() const { return m_appearance; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ButtonAppearance m_appearance;
    QImage m_image;
};

// An on/off switch of the platform's size (51×31). valueChanged is sent for the user's changes only
// (a tap), never for setOn() from code.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    [[nodiscard]] bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    void setOnTint(const QColor& color);

    [[nodiscard]] QSize sizeHint() const override { return {51, 31}; }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_onTint = QColor(52, 199, 89);
};

} // namespace molvan::ui
