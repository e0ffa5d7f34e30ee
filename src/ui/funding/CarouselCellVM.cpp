#include "ui/funding/CarouselCellVM.h"

#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

namespace {
double grid()
{
    return Paysheet::config().gridSize;
}
} // namespace

QString CarouselCellVM::expiredNotification() const
{
    return L10n(QStringLiteral("FUNDING_INSTRUMENT_EXPIRED")).text();
}

QString CarouselCellVM::updateNotification() const
{
    return L10n(QStringLiteral("FUNDING_INSTRUMENT_UPDATE_CARD")).text();
}

QImage CarouselCellVM::preferredImageOn() const
{
    return image(ImageAsset::starOn);
}

QImage CarouselCellVM::preferredImageOff() const
{
    return image(ImageAsset::starOff);
}

double CarouselCellVM::preferredWidth() const
{
    return 3 * grid();
}

double CarouselCellVM::prefExpandedWidth() const
{
    return 11 * grid();
}

QRectF CarouselCellVM::preferredViewRect() const
{
    return {134, grid(), 3 * grid(), 18};
}

QRectF CarouselCellVM::preferredViewExpandedRect() const
{
    return {70, grid(), 11 * grid(), 18};
}

} // namespace molvan
