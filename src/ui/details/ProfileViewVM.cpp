#include "ui/details/ProfileViewVM.h"

#include "platform/log/Log.h"
#include "ui/foundation/L10n.h"
#include "weblink/web/MolvanLinks.h"

namespace molvan {

namespace {

std::optional<QUrl> linkOrLog(MolvanLinks link, const char* name)
{
    auto address = linkURL(link);
    if (!address)
        log(LogLevel::log, {std::string("Error: cannot create ") + name + " URL"}, LogAudience::firstParty, LogGating::debugging);
    return address;
}

} // namespace

QString ProfileViewVM::userFullName() const
{
    return QStringLiteral("Molvan Buyer");
}

QString ProfileViewVM::userEmail() const
{
    return QStringLiteral("buyer@molvan.example");
}

QString ProfileViewVM::profileTitle() const
{
    return L10n("PROFILE_PAGE_LEGAL_TITLE").text();
}

QString ProfileViewVM::policyLinkTitle() const
{
    return L10n("COMPANY_POLICIES_TITLE_LABEL").text();
}

QString ProfileViewVM::privacyLinkTitle() const
{
    return L10n("COMPANY_PRIVACY_TITLE_LABEL").text();
}

QString ProfileViewVM::termsLinkTitle() const
{
    return L10n("COMPANY_TERMS_TITLE_LABEL").text();
}

std::optional<QUrl> ProfileViewVM::policiesLink() const
{
    return linkOrLog(MolvanLinks::policies, "policies");
}

std::optional<QUrl> ProfileViewVM::privacyLink() const
{
    return linkOrLog(MolvanLinks::privacy, "privacy");
}

std::optional<QUrl> ProfileViewVM::termsLink() const
{
    return linkOrLog(MolvanLinks::terms, "terms");
}

} // namespace molvan
