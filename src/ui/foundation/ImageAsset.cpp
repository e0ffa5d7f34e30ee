#include "ui/foundation/ImageAsset.h"

#include "ui/foundation/Resources.h"

#include "platform/image/Image.h"

#include <QFile>
#include <QHash>

#include <mutex>

namespace molvan {

QString rawValue(ImageAsset asset)
{
    switch (asset) {
    case ImageAsset::molVanLogo: return QStringLiteral("Molvan Logo");
    case ImageAsset::molVanLogoBLue: return QStringLiteral("mlLogoBlue");
    case ImageAsset::secureLoginBlue: return QStringLiteral("secureLoginBlue");
    case ImageAsset::walletBlue: return QStringLiteral("walletBlue");
    case ImageAsset::finishingUpIcon: return QStringLiteral("finishingUpIcon");
    case ImageAsset::checkCircle: return QStringLiteral("checkCircle");
    case ImageAsset::store: return QStringLiteral("store");
    case ImageAsset::genericCard: return QStringLiteral("Generic Card");
    case ImageAsset::starOn: return QStringLiteral("Preferred Star On");
    case ImageAsset::starOff: return QStringLiteral("Preferred Star Off");
    case ImageAsset::attention: return QStringLiteral("Orange Alert Icon");
    case ImageAsset::closeX: return QStringLiteral("Dimsiss X Icon");
    case ImageAsset::addIcon: return QStringLiteral("Add Address Icon");
    case ImageAsset::backNavigation: return QStringLiteral("Back Navigation");
    case ImageAsset::bank: return QStringLiteral("bank");
    case ImageAsset::balance: return QStringLiteral("balance");
    case ImageAsset::molVanCredit: return QStringLiteral("molVanCredit");
    case ImageAsset::molVanBalanceIcon: return QStringLiteral("molVanBalanceIcon");
    case ImageAsset::addNewCard: return QStringLiteral("addNewCard");
    case ImageAsset::masterCard: return QStringLiteral("masterCard");
    case ImageAsset::visa: return QStringLiteral("visa");
    case ImageAsset::discover: return QStringLiteral("discover");
    case ImageAsset::chevronRight: return QStringLiteral("chevronRight");
    case ImageAsset::line: return QStringLiteral("line");
    case ImageAsset::shipping: return QStringLiteral("shipping");
    case ImageAsset::checkmark: return QStringLiteral("checkmark");
    case ImageAsset::icUp: return QStringLiteral("icUp");
    case ImageAsset::icDown: return QStringLiteral("icDown");
    case ImageAsset::calculator: return QStringLiteral("calculator");
    case ImageAsset::lockIcon: return QStringLiteral("lockIcon");
    }
    return {};
}

QImage imageNamed(const QString& name)
{
    // The bundled drawings never change while the process runs: each is drawn once (a drawing is an
    // SVG rendered in full) and shared after that; a QImage copy shares its pixels.
    static std::mutex mutex;
    static QHash<QString, QImage> drawn;
    {
        std::lock_guard lock(mutex);
        if (const auto it = drawn.constFind(name); it != drawn.constEnd())
            return *it;
    }
    initResources();
    QImage found;
    for (const char* ext : {".svg", ".png"}) {
        const QString path = QStringLiteral(":/molvan/images/") + name + QString::fromLatin1(ext);
        if (QFile::exists(path)) {
            found = imaging::load(path);
            break;
        }
    }
    std::lock_guard lock(mutex);
    drawn.insert(name, found);
    return found;
}

QImage image(ImageAsset asset)
{
    return imageNamed(rawValue(asset));
}

} // namespace molvan
