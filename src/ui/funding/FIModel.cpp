#include "ui/funding/FIModel.h"

#include "models/funding/FundingOption.h"
#include "platform/http/HttpPolicy.h"
#include "platform/image/Image.h"
#include "platform/image/RecentAnswers.h"
#include "ui/foundation/AttributedString.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"

namespace molvan {

namespace {

const QString bullets = QString(4, QChar(0x2022));

// Our own texts take one argument each; the argument is never read as a format.
QString formatted(const QString& format, const QString& argument)
{
    return AttributedString::format(AttributedString(format), {AttributedString(argument)}).string();
}

} // namespace

QString description(FIType type)
{
    switch (type) {
    case FIType::bank: return QStringLiteral("Bank");
    case FIType::balance: return QStringLiteral("Balance");
    case FIType::credit: return QStringLiteral("Credit");
    case FIType::addCard: return QStringLiteral("Add Card");
    }
    return {};
}

FIModel::FIModel(QImage image, std::optional<CartIntent> intent, bool preferred, bool showPreferred,
    std::shared_ptr<const FundingOption> data, ButtonStateKey buttonCTADescriptor)
    : m_image(std::move(image))
    , m_preferred(preferred)
    , m_showPreferred(showPreferred)
    , m_data(std::move(data))
    , m_buttonCTADescriptor(buttonCTADescriptor)
    , m_intent(intent)
{
    m_isBackgroundDark = isDark(m_image);
}

std::shared_ptr<FIModel> FIModel::paymentCard(const QString& cardNetwork, std::optional<CartIntent> intent,
    bool preferred, bool showPreferred, std::shared_ptr<const FundingOption> data, ButtonStateKey buttonCTADescriptor)
{
    std::optional<QUrl> picture;
    if (data)
        if (auto url = data->fundingInstrument().imageURL()) {
            const QUrl q = url->toQUrl();
            // Addresses we would refuse to fetch never reach the cache (file:, data:, plain http elsewhere).
            if (!http::HttpPolicy::refusalOf(q))
                picture = q;
        }
    auto card = std::make_shared<FIModel>(networkImage(cardNetwork), intent, preferred, showPreferred, std::move(data),
        buttonCTADescriptor);
    card->m_pictureURL = std::move(picture);
    return card;
}

QImage FIModel::networkImage(const QString& cardNetwork)
{
    if (cardNetwork == QLatin1String("MASTERCARD"))
        return molvan::image(ImageAsset::masterCard);
    if (cardNetwork == QLatin1String("VISA"))
        return molvan::image(ImageAsset::visa);
    if (cardNetwork == QLatin1String("DISCOVER"))
        return molvan::image(ImageAsset::discover);
    return defaultCardImage();
}

const QImage& FIModel::defaultCardImage()
{
    static const QImage generic = molvan::image(ImageAsset::genericCard);
    return generic;
}

bool FIModel::isDark(const QImage& picture)
{
    // Every card of a network shows the same bundled drawing (copies share its pixels and its cache
    // key), so each drawing's answer is worked out once; downloaded pictures are new images each time.
    static imaging::RecentAnswers<qint64, bool> known;
    return known.get(picture.cacheKey(), [&] {
        const auto average = imaging::averageColor(picture);
        return average && luminance(*average) <= 0.5;
    });
}

void FIModel::setImage(QImage picture)
{
    m_image = std::move(picture);
    m_isBackgroundDark = isDark(m_image);
}

void FIModel::setDownloadedPicture(QImage picture)
{
    if (picture.isNull())
        return;
    setImage(std::move(picture));
    m_downloaded = true;
}

bool FIModel::allowsCurrencyConversion() const
{
    return m_data && !m_data->allPlans().empty() && m_data->allPlans().front().currencyConversion().has_value();
}

QString FIModel::subTypeText() const
{
    if (!m_data)
        return {};
    const auto subType = m_data->fundingInstrument().subType();
    if (!subType)
        return {};
    const auto key = localizationKey(*subType);
    return key ? L10n(QString::fromUtf8(key->data(), qsizetype(key->size()))).text() : QString();
}

QString FIModel::backupFundingDescription() const
{
    const QString kind = subTypeText();
    const bool account = kind == QLatin1String("Checking") || kind == QLatin1String("Savings");
    const bool bank = kind == QLatin1String("Bank");
    if (!m_data || m_data->allPlans().empty())
        return {};
    const auto& conversion = m_data->allPlans().front().currencyConversion();
    if (!conversion || !conversion->to().currencyCode())
        return {};
    const QString code = QString::fromStdString(*conversion->to().currencyCode());
    if (!account && !bank)
        return {};
    const FundingInstrument* backup = nullptr;
    for (const Plan& plan : m_data->allPlans()) {
        const auto& candidate = plan.backupFundingInstrument();
        if (candidate && candidate->name() && candidate->lastDigits() && candidate->label()) {
            backup = &*candidate;
            break;
        }
    }
    if (!backup)
        return {};
    const QString shown = QString::fromStdString(*backup->name()) + QLatin1Char(' ') + bullets + QLatin1Char(' ')
        + QString::fromStdString(*backup->lastDigits());
    const QString first = formatted(
        L10n(account ? QStringLiteral("COMPLIANCE_IF_DOES_NOT_WORK_USE_ANOTHER") : QStringLiteral("COMPLIANCE_IF_LOW_BALANCE_CHARGE_ANOTHER")),
        shown);
    if (QString::fromStdString(*backup->label()).compare(QLatin1String("American Express"), Qt::CaseInsensitive) == 0)
        return first + QLatin1Char(' ')
            + formatted(L10n(QStringLiteral("COMPLIANCE_PAY_IN_CURRENCY_USING_CARD_ISSUER_CONVERSION")), code);
    return first;
}

} // namespace molvan
