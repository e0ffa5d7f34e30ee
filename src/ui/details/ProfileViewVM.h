#pragma once

#include "ui/foundation/ViewModel.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace molvan {

// The texts and links of the profile page's legal section.
class ProfileViewViewModel : public ViewModel {
public:
    [[nodiscard]] virtual QString userFullName() const = 0;
    [[nodiscard]] virtual QString userEmail() const = 0;
    [[nodiscard]] virtual QString profileTitle() const = 0;
    [[nodiscard]] virtual QString policyLinkTitle() const = 0;
    [[nodiscard]] virtual QString privacyLinkTitle() const = 0;
    [[nodiscard]] virtual QString termsLinkTitle() const = 0;
    [[nodiscard]] virtual std::optional<QUrl> policiesLink() const = 0;
    [[nodiscard]] virtual std::optional<QUrl> privacyLink() const = 0;
    [[nodiscard]] virtual std::optional<QUrl> termsLink() const = 0;
};

// The localised titles and the three fixed pages of the maker's public site, read afresh each time. A
// link that does not make a URL logs "Error: cannot create <name> URL" and is absent.
//
//   ProfileViewVM model(view);
//   titleLabel->setText(model.profileTitle()); // "Legal"
class ProfileViewVM final : public ProfileViewViewModel {
public:
    explicit ProfileViewVM(ViewModelView* view) : m_view(view) {}

    [[nodiscard]] ViewModelView* view() const { return m_view; }

    QString userFullName() const override;
    QString userEmail() const override;
    QString profileTitle() const override;
    QString policyLinkTitle() const override;
    QString privacyLinkTitle() const override;
    QString termsLinkTitle() const override;
    std::optional<QUrl> policiesLink() const override;
    std::optional<QUrl> privacyLink() const override;
    std::optional<QUrl> termsLink() const override;

private:
    ViewModelView* m_view; // the view owns this model
};

} // namespace molvan
