#pragma once

#include "ui/foundation/ViewModel.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace molvan {

// What the preferred badge of a card reads: its star pictures, its text, colour and font. Every value is
// one of the UI foundation's constants, looked up at each read.
class CarouselPreferredViewViewModel : public ViewModel {
public:
    [[nodiscard]] virtual QImage preferredImageOn() const = 0;
    [[nodiscard]] virtual QImage preferredImageOff() const = 0;
    [[nodiscard]] virtual bool isSelected() const = 0;
    [[nodiscard]] virtual QString preferredSetText() const = 0;
    [[nodiscard]] virtual QColor preferredLabelColor() const = 0;
    [[nodiscard]] virtual QFont preferredLabelFont() const = 0;
};

// The one implementation; it holds its badge weakly and never calls it.
//
//   CarouselPreferredViewVM vm(badge);
//   label->setText(vm.preferredSetText()); // "Preferred"
class CarouselPreferredViewVM final : public CarouselPreferredViewViewModel {
public:
    explicit CarouselPreferredViewVM(ViewModelView* view = nullptr) : m_view(view) {}

    [[nodiscard]] ViewModelView* view() const { return m_view; }
    [[nodiscard]] QImage preferredImageOn() const override;
    [[nodiscard]] QImage preferredImageOff() const override;
    [[nodiscard]] bool isSelected() const override { return false; }
    [[nodiscard]] QString preferredSetText() const override;
    [[nodiscard]] QColor preferredLabelColor() const override;
    [[nodiscard]] QFont preferredLabelFont() const override;

private:
    ViewModelView* m_view; // not owned; the badge owns this model
};

} // namespace molvan
