#pragma once

#include "ui/paysheet/ContentView.h"

#include <QWidget>

namespace molvan {

class InsetLabel;
namespace ui {
class ImageView;
}

// One link row of the profile page: its title with 16-point insets, a chevron at the right end of a
// divider line that is centred, 90 % as wide as the row, along its bottom edge. Taps reach the row's
// gesture layer on top; the profile view gives it its action.
class ProfileLinkView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(ProfileLinkView)

    ProfileLinkView();

    [[nodiscard]] InsetLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] ui::ImageView* arrowImage() const { return m_arrowImage; }
    [[nodiscard]] ui::ImageView* dividerImage() const { return m_dividerImage; }
    [[nodiscard]] QWidget* gestureLayer() const { return m_gestureLayer; }

    // The title's height with its insets in a row `width` wide, measured at the width the title gets
    // there (up to the arrow).
    [[nodiscard]] double rowHeight(double width) const;
    [[nodiscard]] static double titleWidth(double width);

    QWidget* contentView() override { return this; }
    double desiredHeight() override { return rowHeight(rowWidth()); }
    bool isVisible() override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_gestureLayer;
    InsetLabel* m_titleLabel;
    ui::ImageView* m_arrowImage;
    ui::ImageView* m_dividerImage;
};

} // namespace molvan
