#include "DetailsSupport.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/Legalese.h"
#include "ui/details/ProfileLinkView.h"
#include "ui/details/ProfilePageHeaderView.h"
#include "ui/details/ProfileView.h"
#include "ui/paysheet/Labels.h"
#include "weblink/web/MolvanLinks.h"

#include "support/AnalyticsRecorder.h"
#include "support/BusSpy.h"

#include <QTest>

using namespace molvan;
using namespace molvan::test;

namespace {

class ProfileTest : public DetailsTest {};

TEST_F(ProfileTest, TheHeaderShowsEachBuyersOwnNameAndEmailAsPlainText)
{
    firePayload("two-addresses");
    auto header = ui::makeShared<ProfilePageHeaderView>();
    EXPECT_EQ(header->userFullName()->text(), "Ann Lee"); // from the replay
    EXPECT_EQ(header->userEmail()->text(), "ann.lee@example.test");
    // The e-mail sits 8 points under the name: the height holds the gap too, or the e-mail is cut. Both
    // are measured at the header's width beside the back button (on the 390-point window: 390 less 48 on
    // each side).
    const double width = 390 - 2 * 48;
    EXPECT_DOUBLE_EQ(header->desiredHeight(), LabelMetrics::fittedHeight(header->userFullName(), width) + 8
            + LabelMetrics::fittedHeight(header->userEmail(), width));

    struct Case {
        const char* name;
        Json user;
        std::string fullName;
        std::string email;
    };
    const Case cases[] = {
        {"markup and a placeholder", {{"name", {{"fullName", "<b>Bea</b> %1"}}}, {"email", {{"stringValue", "<i>b</i>@x.test"}}}},
            "<b>Bea</b> %1", "<i>b</i>@x.test"},
        {"another buyer without an e-mail: never the last buyer's", {{"name", {{"fullName", "Cid Moe"}}}}, "Cid Moe", ""},
        {"a buyer without a name", {{"email", {{"stringValue", "dee@x.test"}}}}, "", "dee@x.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        firePayload("two-addresses", [&](Json& a) { a["data"]["user"] = c.user; });
        EXPECT_EQ(header->userFullName()->text().toStdString(), c.fullName);
        EXPECT_EQ(header->userEmail()->text().toStdString(), c.email);
        EXPECT_EQ(header->userFullName()->textFormat(), Qt::PlainText);
    }
    // A payload without a buyer, or a failed one, keeps what is shown.
    firePayload("two-addresses", [](Json& a) { a["data"].erase("user"); });
    EXPECT_EQ(header->userEmail()->text(), "dee@x.test");
    Events::fire(EventTypeData::gqlPayload{std::unexpected(makeError("offline"))});
    EXPECT_EQ(header->userEmail()->text(), "dee@x.test");
}

TEST_F(ProfileTest, TwoHeadersAreBothFilled)
{
    auto first = ui::makeShared<ProfilePageHeaderView>();
    auto second = ui::makeShared<ProfilePageHeaderView>();
    firePayload("two-addresses");
    EXPECT_EQ(first->userFullName()->text(), "Ann Lee");
    EXPECT_EQ(second->userFullName()->text(), "Ann Lee");
}

TEST_F(ProfileTest, EachLinkRowOpensItsPageInTheSheetsWebViewAndRecordsTheClick)
{
    auto profile = ui::makeShared<ProfileView>();
    profile->resize(390, int(profile->desiredHeight()));
    struct Case {
        ProfileLinkView* row;
        MolvanLinks link;
        const char* title;
        const char* event;
        const char* element;
    };
    const Case cases[] = {
        {profile->policiesLinkView(), MolvanLinks::policies, "Policies", "payment_policies_clicked", "policies_and_rights_view"},
        {profile->privacyLinkView(), MolvanLinks::privacy, "Privacy", "privacy_link_clicked", "privacy_link"},
        {profile->termsLinkView(), MolvanLinks::terms, "Terms", "payment_terms_clicked", "terms_link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Paysheet::presentPage("ProfilePage");
        EXPECT_EQ(c.row->titleLabel()->text(), c.title);
        BusSpy spy({EventType::openProfileLink});
        AnalyticsRecorder analytics;
        QTest::mouseClick(c.row->gestureLayer(), Qt::LeftButton, {}, QPoint(20, 10));
        ASSERT_EQ(spy.count(EventType::openProfileLink), 1u);
        EXPECT_EQ(spy.last<EventTypeData::openProfileLink>()->link, c.link);
        EXPECT_EQ(currentPage(), "WebViewPage");
        const auto clicks = analytics.named(c.event);
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].element, c.element);
        EXPECT_EQ(clicks[0].state, "user_profile");
        EXPECT_EQ(clicks[0].screen, "user_profile_screen");
        EXPECT_EQ(clicks[0].location.file(), "ProfileView");
        // Every link is an https page of the public site.
        ASSERT_TRUE(linkURL(c.link));
        EXPECT_EQ(linkURL(c.link)->scheme(), "https");
    }
    EXPECT_EQ(profile->titleLabel()->text(), "Legal");
}

TEST_F(ProfileTest, TheHeightsAreTheTitlesWithTheirInsets)
{
    ProfileView profile;
    // On the 390-point window: the title across the page, each link's title up to its arrow (at 95 % of
    // the row less the arrow's 16 points), all inside their 16-point insets.
    const double linkTitle = 390 * 0.95 - 16;
    double sum = LabelMetrics::fittedHeight(profile.titleLabel(), 390 - 32) + 32;
    for (const InsetLabel* label : {profile.policiesLinkView()->titleLabel(), profile.privacyLinkView()->titleLabel(),
             profile.termsLinkView()->titleLabel()})
        sum += LabelMetrics::fittedHeight(label, linkTitle - 32) + 32;
    EXPECT_DOUBLE_EQ(profile.desiredHeight(), sum + 8);
    EXPECT_DOUBLE_EQ(profile.privacyLinkView()->desiredHeight(),
        LabelMetrics::fittedHeight(profile.privacyLinkView()->titleLabel(), linkTitle - 32) + 32);
    // The last row has no divider line.
    EXPECT_FALSE(profile.policiesLinkView()->dividerImage()->image().isNull());
    EXPECT_TRUE(profile.termsLinkView()->dividerImage()->image().isNull());
    // Without a model, an update keeps the texts.
    ProfileLinkView row;
    EXPECT_EQ(row.titleLabel()->text(), "PlaceHolder");
    profile.setViewModel(nullptr);
    profile.policiesLinkView()->titleLabel()->setText("kept");
    profile.updateData();
    EXPECT_EQ(profile.policiesLinkView()->titleLabel()->text(), "kept");
}

TEST_F(ProfileTest, TheLegalTextIsOneTapTargetWhenGivenSomewhereToGo)
{
    Paysheet::presentPage("HomePage");
    Legalese plain(QStringLiteral("View your rights"));
    plain.resize(390, 40);
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(plain.isTappable());
    EXPECT_EQ(currentPage(), "HomePage");

    Legalese toProfile(QStringLiteral("View your rights"), std::optional<QString>(QStringLiteral("ProfilePage")));
    toProfile.resize(390, 40);
    QTest::mouseClick(&toProfile, Qt::LeftButton, {}, QPoint(2, 2)); // beside the text
    EXPECT_EQ(currentPage(), "ProfilePage");

    int taps = 0;
    AttributedString text(QStringLiteral("View "));
    text.append(AttributedString(QStringLiteral("your <rights>"), {.color = QColor(Qt::blue)}));
    Legalese withAction(text, [&] { ++taps; });
    withAction.resize(390, 40);
    QTest::mouseClick(&withAction, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(withAction.label()->textFormat(), Qt::RichText);
    EXPECT_TRUE(withAction.label()->text().contains("&lt;rights&gt;"));
    EXPECT_DOUBLE_EQ(withAction.desiredHeight(), ui::frame(withAction.label()).height() + 16);
    EXPECT_GT(ui::frame(withAction.label()).width(), 0);

    // Placed in a footer: a strip as wide as the footer, 8 points above its bottom, the text centred.
    QWidget footer;
    ui::setFrame(&footer, QRectF(0, 0, 390, 120));
    auto placed = Legalese::create(QStringLiteral("View your rights and policies"), [] {});
    installContentView(*placed, &footer, *Paysheet::currentPageIfAny());
    ui::layoutIfNeeded(&footer);
    const QRectF strip = ui::frame(placed.get());
    const QRectF label = ui::frame(placed->label());
    EXPECT_EQ(strip, QRectF(0, 120 - 8 - placed->desiredHeight(), 390, placed->desiredHeight()));
    EXPECT_NEAR(label.center().x(), 195, 0.5);
    EXPECT_NEAR(label.center().y(), strip.height() / 2, 0.5);
}

} // namespace
