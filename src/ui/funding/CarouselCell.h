#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/funding/CarouselCellVM.h"
#include "ui/funding/FIModel.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QMarginsF>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace molvan {

namespace ui {
class Animation;
class ImageView;
} // namespace ui
class CarouselPreferredView;

// One card of the funding carousel: the instrument's picture with the card's texts over it, the star
// badge in the top right corner (it reaches 8 points past the picture's edge), and the centred caption of
// the add-card entry. Texts follow the instrument's kind; their colour follows the darkness of the
// picture shown.
//
// The carousel draws a card larger near its middle: the cell is given a scaled frame and lays its parts
// out at that scale (hit tests stay on the unscaled item frame). A tap on the star plays the badge's
// 1.8-second expand-and-collapse and then asks for this card to become the preferred one
// (uiClearPreferredCards, then uiSetCardAsPreferred) — only if the cell still shows the card that was
// tapped.
//
//   auto* cell = new CarouselCell;
//   cell->configure(card, 2);
class CarouselCell final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(CarouselCell)

    enum class LabelType { primary, secondary, bankName, addCard };

    explicit CarouselCell(QWidget* parent = nullptr);
    ~CarouselCell() override;

    // How far the cell reaches past its item's frame at scale 1 (the star badge's overhang).
    [[nodiscard]] static QMarginsF overhang();

    void configure(const std::shared_ptr<FIModel>& model, int index);
    void prepareForReuse();
    void setLabel(LabelType type, const QString& text, bool isBackgroundDark);

    // ContentView
    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }

    [[nodiscard]] CarouselCellViewModel& viewModel() { return *m_viewModel; }
    [[nodiscard]] const std::shared_ptr<FIModel>& model() const { return m_model; }
    [[nodiscard]] bool starIsAnimating() const { return m_starIsAnimating; }
    [[nodiscard]] double badgeWidth() const { return m_badgeWidth; }
    [[nodiscard]] double scale() const { return m_scale; }
    [[nodiscard]] QLabel* primaryLabel() const { return m_primaryLabel; }
    [[nodiscard]] QLabel* secondaryLabel() const { return m_secondaryLabel; }
    [[nodiscard]] QLabel* bankNameLabel() const { return m_bankNameLabel; }
    [[nodiscard]] QLabel* addCardLabel() const { return m_addCardLabel; }
    [[nodiscard]] ui::ImageView* cardImage() const { return m_cardImage; }
    [[nodiscard]] ui::ImageView* starImageView() const { return m_starImageView; }
    [[nodiscard]] CarouselPreferredView* preferredView() const { return m_preferredView; }

    void animateStar();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A scaled label's base font and what its texts measured at the sizes they were drawn at. The zoom
    // moves through a handful of font sizes only (whole pixels), so a step that lands on a size seen
    // before neither makes the font again nor shapes the text again, and a label whose size did not
    // change is left alone. A reused cell goes back and forth between the cards on either side, so the
    // measurements are kept by text too: a card handed back finds its texts measured.
    struct ScaledLabel {
        QLabel* label = nullptr;
        QFont base;
        int shown = -1; // the size key of the font at the scale laid out last; -1 until it is scaled
        int applied = -1; // the size key of the font the label has (a hidden label's lags behind)
        std::unordered_map<int, QFont> fonts;
        // Measurements by text and size key, and by text, size key and width.
        std::map<std::pair<QString, int>, QSizeF> fitting;
        std::map<std::tuple<QString, int, double>, double> wrapped;
        // The text colour last given to the label; the palette is set again only when it changes.
        std::optional<QColor> colour;

        void setBase(const QFont& font);
        void applyScale(double scale);
        void setColour(const QColor& colour);
        [[nodiscard]] QSizeF fittingSize();
        // At most `lines` lines of word-wrapped text in `width`, as tall as they are.
        [[nodiscard]] double wrappedHeight(double width, int lines);

    private:
        // The font the label has, or takes when it is shown.
        [[nodiscard]] const QFont& measuringFont() const;
        void forget();
    };
    [[nodiscard]] LabelType labelType(const QLabel* label) const;
    [[nodiscard]] ScaledLabel& scaled(LabelType type);
    void fillLabel(LabelType type, const QString& text, bool isBackgroundDark);
    void setLabels(const FIModel& model);
    void setCardLabels(const FIModel& model);
    void layoutLabels();
    void collapseStar();
    void finishStar();
    void starTapped();

    bool m_starIsAnimating = false;
    QString m_addCardLocalizedText;
    QString m_balanceLocalizedText;
    double m_padding;
    double m_scale = 1;
    double m_badgeWidth;
    ui::ImageView* m_backgroundImage;
    ui::ImageView* m_cardImage;
    QLabel* m_primaryLabel;
    QLabel* m_secondaryLabel;
    QLabel* m_bankNameLabel;
    QLabel* m_addCardLabel;
    QLabel* m_notificationLabel;
    CarouselPreferredView* m_preferredView;
    ui::ImageView* m_starImageView;
    // The four card texts, by LabelType, with their base fonts and measurements.
    std::array<ScaledLabel, 4> m_scaled;
    std::unique_ptr<CarouselCellViewModel> m_viewModel;
    std::shared_ptr<FIModel> m_model;
    // What the star was tapped on: the chain fires only for that card at that index.
    std::weak_ptr<FIModel> m_tappedModel;
    int m_tappedIndex = -1;
    std::shared_ptr<ui::Animation> m_starAnimation;
};

} // namespace molvan
