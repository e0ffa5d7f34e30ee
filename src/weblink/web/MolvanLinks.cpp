#include "weblink/web/MolvanLinks.h"

namespace molvan {

std::string_view rawValue(MolvanLinks link)
{
    switch (link) {
    case MolvanLinks::policies: return "https://www.molvan.com/webapps/mpp/popup/about-payment-methods";
    case MolvanLinks::privacy: return "https://www.molvan.com/webapps/mpp/ua/privacy-full";
    case MolvanLinks::terms: return "https://www.molvan.com/webapps/mpp/ua/legalhub-full";
    }
    return {};
}

std::optional<QUrl> linkURL(MolvanLinks link)
{
    const std::string_view raw = rawValue(link);
    QUrl address = QUrl::fromEncoded(QByteArray(raw.data(), static_cast<qsizetype>(raw.size())), QUrl::StrictMode);
    if (raw.empty() || !address.isValid())
        return std::nullopt;
    return address;
}

} // namespace molvan
