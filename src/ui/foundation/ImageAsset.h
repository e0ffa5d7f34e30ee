#pragma once

#include <QImage>
#include <QString>

namespace molvan {

// The framework's own images, by catalog name. image() is never "none": a name without a drawing gives
// an empty (null) QImage, which draws nothing.
//
//   QImage logo = image(ImageAsset::molVanLogoBLue);
//   QString name = rawValue(ImageAsset::starOn); // "Preferred Star On"
enum class ImageAsset {
    molVanLogo,
    molVanLogoBLue,
    secureLoginBlue,
    walletBlue,
    finishingUpIcon,
    checkCircle,
    store,
    genericCard,
    starOn,
    starOff,
    attention,
    closeX,
    addIcon,
    backNavigation,
    bank,
    balance,
    molVanCredit,
    molVanBalanceIcon,
    addNewCard,
    masterCard,
    visa,
    discover,
    chevronRight,
    line,
    shipping,
    checkmark,
    icUp,
    icDown,
    calculator,
    lockIcon,
};

[[nodiscard]] QString rawValue(ImageAsset asset);
// At the drawing's own size.
[[nodiscard]] QImage image(ImageAsset asset);
// By catalog name ("Back Navigation"); empty when there is no such drawing.
[[nodiscard]] QImage imageNamed(const QString& catalogName);

} // namespace molvan
