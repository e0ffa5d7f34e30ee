#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/funding/CarouselPreferredViewVM.h"
#include "ui/paysheet/ContentView.h"

#include <QFont>
#include <QLabel>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <unordered_map>

namespace molvan {

// The preferred badge of a card: a white, rounded, shadowed pill holding a label that stays transparent
// until the cell fades it in, and a transparent view covering the pill that takes the star's taps.
//
// Every badge also listens for FISelected (under its own description text) and records the
// "card_preference_clicked" impression when the selected card is the preferred one. The listener holds
// nothing of the badge and stays registered until the bus is emptied.
class CarouselPreferredView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CarouselPreferredView)

    explicit CarouselPreferredView(QWidget* parent = nullptr);

    QWidget* contentView() override { return this; }
    double desiredHeight() override { return 18; }
    bool isVisible() override { return true; }
    // The collapsed width: 3 × gridSize.
    [[nodiscard]] double desiredWidth() const;

    [[nodiscard]] QLabel* preferredLabel() const { return m_preferredLabel; }
    [[nodiscard]] QWidget* starTappedGestureView() const { return m_starTappedGestureView; }
    [[nodiscard]] CarouselPreferredViewViewModel& viewModel() { return *m_viewModel; }
    [[nodiscard]] double rightOffset() const { return m_rightOffset; }
    [[nodiscard]] bool preferredSelected() const { return m_preferredSelected; }
    void setPreferredSelected(bool selected) { m_preferredSelected = selected; }

    // Places the label and the tap view inside the pill's current size (scaled with the card). A pill
    // whose size, scale and text are what they were at the last call is left as it is.
    void layoutContent(double scale);
    // The pill's frame in its card and the card's scale at once, so the content is laid out once for
    // both rather than once for the new size at the old scale and again for the new scale.
    void place(const QRectF& frame, double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void registerListeners();

    bool m_preferredSelected = false;
    double m_rightOffset;
    double m_scale = 1;
    QLabel* m_preferredLabel;
    QWidget* m_starTappedGestureView;
    std::unique_ptr<CarouselPreferredViewViewModel> m_viewModel;
    QFont m_labelFont;
    // The label's font and size at each scale it was shown at, by the font's size key, for the text in
    // `m_measuredText`: a badge is laid out at every step of a zoom, and a font made afresh is matched
    // and measured afresh.
    struct Scaled {
        QFont font;
        QSizeF size;
    };
    std::unordered_map<int, Scaled> m_scaledFonts;
    int m_shownKey = -1;
    QString m_measuredText;
    // What the content was last laid out for.
    double m_laidOutScale = 0;
    QSize m_laidOutSize;
};

} // namespace molvan
