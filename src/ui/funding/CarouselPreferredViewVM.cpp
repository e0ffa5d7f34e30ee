#include "ui/funding/CarouselPreferredViewVM.h"

#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

QImage CarouselPreferredViewVM::preferredImageOn() const
{
    return image(ImageAsset::starOn);
}

QImage CarouselPreferredViewVM::preferredImageOff() const
{
    return image(ImageAsset::starOff);
}

QString CarouselPreferredViewVM::preferredSetText() const
{
    return L10n(QStringLiteral("FUNDING_INSTRUMENT_PREFERRED")).text();
}

QColor CarouselPreferredViewVM::preferredLabelColor() const
{
    return color(Paysheet::config().colorSheet, ColorType::systemOrange);
}

QFont CarouselPreferredViewVM::preferredLabelFont() const
{
    return Paysheet::config().boldFont;
}

} // namespace molvan
