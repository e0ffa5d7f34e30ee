#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace molvan::ui {

// A view that draws an image fitted into its bounds, keeping the aspect ratio and centred (the
// platform's aspect-fit). With template rendering the image's shape is drawn in the tint colour. Its
// natural size is the image's size.
//
//   auto* icon = new ui::ImageView(parent);
//   icon->setImage(image(ImageAsset::store));
//   icon->setTemplateTint(colorOf(ColorType::primary));
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    [[nodiscard]] const QImage& image() const { return m_image; }
    void setTemplateTint(std::optional<QColor> tint);
    [[nodiscard]] std::optional<QColor> templateTint() const { return m_tint; }
    // Rounds the corners of the drawn picture (0: square).
    void setCornerRadius(double radius);
    [[nodiscard]] double cornerRadius() const { return m_cornerRadius; }

    // How many drawings of the picture at different sizes, corners or pictures are kept (at least 1). A
    // view that rests at one of a few sizes (a carousel card, zoomed when centred and plain beside it) or
    // goes back and forth between a few pictures keeps that many and draws none of them again.
    void setKeptDrawings(int count);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_rendered;
    // The picture as last drawn at the view's size: fitting a large image into a small view filters it
    // afresh on every paint, and a view inside an animation is painted on every frame. The latest first.
    struct Drawing {
        QImage image;
        qint64 from = 0;
        double radius = 0;
    };
    std::vector<Drawing> m_drawings;
    std::size_t m_keptDrawings = 1;
    std::optional<QColor> m_tint;
    double m_cornerRadius = 0;
};

} // namespace molvan::ui
