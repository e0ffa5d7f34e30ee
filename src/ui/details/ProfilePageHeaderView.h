#pragma once

#include "platform/ui/View.h"
#include "ui/paysheet/ContentView.h"

#include <QLabel>
#include <QWidget>

#include <memory>

namespace molvan {

class User;

// The buyer's full name over the buyer's e-mail address, both centred, in the profile page's header
// under the profile bubble. The texts come from each successful payload and show that payload's buyer
// as recorded: a part the buyer lacks shows empty, never an earlier buyer's text.
//
//   auto header = ui::makeShared<ProfilePageHeaderView>();
//   header->update(result.payload().user());
class ProfilePageHeaderView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(ProfilePageHeaderView)

    ProfilePageHeaderView();
    [[nodiscard]] static std::shared_ptr<ProfilePageHeaderView> create() { return ui::makeShared<ProfilePageHeaderView>(); }

    void update(const std::optional<User>& buyer);

    [[nodiscard]] QLabel* userFullName() const { return m_userFullName; }
    [[nodiscard]] QLabel* userEmail() const { return m_userEmail; }

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    // The texts' width: the header's, between the back button's trailing edge (or the side margin) and
    // the same inset on the other side, in the header bar.
    [[nodiscard]] double textWidth() const;

    QLabel* m_userFullName;
    QLabel* m_userEmail;
};

} // namespace molvan
