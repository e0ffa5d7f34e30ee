#pragma once

#include "platform/ui/View.h"
#include "ui/details/ProfileViewVM.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

#include <memory>

namespace molvan {

class InsetLabel;
class ProfileLinkView;
enum class MolvanLinks : int;

// The body of the profile page: a title and three link rows (payment methods, privacy, terms). A tap on
// a row fires openProfileLink with its link (the sheet's web view loads it), presents the web view page
// and records the click.
//
//   auto profile = ui::makeShared<ProfileView>();
//   QTest::mouseClick(profile->privacyLinkView()->gestureLayer(), Qt::LeftButton);
class ProfileView final : public QWidget, public ContentView, public ViewModelView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(ProfileView)

    ProfileView();
    [[nodiscard]] static std::shared_ptr<ProfileView> create() { return ui::makeShared<ProfileView>(); }
    ~ProfileView() override;

    [[nodiscard]] ProfileViewViewModel* viewModel() const { return m_viewModel.get(); }
    // Tests and the page may run the view without a model: updateData() then keeps the texts.
    void setViewModel(std::unique_ptr<ProfileViewViewModel> model) { m_viewModel = std::move(model); }

    [[nodiscard]] InsetLabel* titleLabel() const { return m_titleLabel; }
    [[nodiscard]] ProfileLinkView* policiesLinkView() const { return m_policiesLinkView; }
    [[nodiscard]] ProfileLinkView* privacyLinkView() const { return m_privacyLinkView; }
    [[nodiscard]] ProfileLinkView* termsLinkView() const { return m_termsLinkView; }

    void updateData() override;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    bool isVisible() override { return true; }

    // What a tap on the row of `link` does.
    static void openLink(MolvanLinks link);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addLinkActions();

    std::unique_ptr<ProfileViewViewModel> m_viewModel;
    InsetLabel* m_titleLabel;
    ProfileLinkView* m_policiesLinkView;
    ProfileLinkView* m_privacyLinkView;
    ProfileLinkView* m_termsLinkView;
};

} // namespace molvan
