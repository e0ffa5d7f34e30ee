#include "ui/details/ProfileView.h"

#include "analytics/Analytics.h"
#include "events/Events.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/View.h"
#include "ui/details/LabelMetrics.h"
#include "ui/details/ProfileLinkView.h"
#include "ui/paysheet/Labels.h"
#include "ui/paysheet/Paysheet.h"
#include "weblink/web/MolvanLinks.h"

namespace molvan {

ProfileView::ProfileView()
    : m_titleLabel(new InsetLabel)
    , m_policiesLinkView(new ProfileLinkView)
    , m_privacyLinkView(new ProfileLinkView)
    , m_termsLinkView(new ProfileLinkView)
{
    setObjectName("ProfileView");
    ui::setTypeName(this, typeId());
    // Laid out by its cell's constraints, not by a frame of its own.
    ui::setTranslatesAutoresizingMask(this, false);
    m_titleLabel->setObjectName("profileTitleLabel");
    m_policiesLinkView->setObjectName("policiesLinkView");
    m_privacyLinkView->setObjectName("privacyLinkView");
    m_termsLinkView->setObjectName("termsLinkView");
    LabelMetrics::style(m_titleLabel, Paysheet::config().profileTitleLabelFont, colorOf(ColorType::label),
        Qt::AlignLeft | Qt::AlignVCenter, true);
    m_viewModel = std::make_unique<ProfileViewVM>(this);
    // The last row closes the list: no divider under it.
    m_termsLinkView->dividerImage()->setImage(QImage());
    updateData();
    addLinkActions();
    m_titleLabel->setContentInsets(Paysheet::config().labelInsets);
    for (QWidget* child : std::initializer_list<QWidget*>{m_titleLabel, m_policiesLinkView, m_privacyLinkView, m_termsLinkView})
        ui::addSubview(this, child);
}

ProfileView::~ProfileView() = default;

void ProfileView::updateData()
{
    if (!m_viewModel)
        return;
    m_titleLabel->setText(m_viewModel->profileTitle());
    m_policiesLinkView->titleLabel()->setText(m_viewModel->policyLinkTitle());
    m_privacyLinkView->titleLabel()->setText(m_viewModel->privacyLinkTitle());
    m_termsLinkView->titleLabel()->setText(m_viewModel->termsLinkTitle());
    resizeEvent(nullptr);
}

void ProfileView::addLinkActions()
{
    const std::pair<ProfileLinkView*, MolvanLinks> rows[] = {
        {m_policiesLinkView, MolvanLinks::policies},
        {m_privacyLinkView, MolvanLinks::privacy},
        {m_termsLinkView, MolvanLinks::terms},
    };
    for (const auto& [row, link] : rows)
        ui::addTapGesture(row->gestureLayer(), {.action = [link](const ui::Tap&) { openLink(link); }});
}

void ProfileView::openLink(MolvanLinks link)
{
    Events::fire(EventTypeData::openProfileLink{link});
    Paysheet::presentPage(QStringLiteral("WebViewPage"));
    TrackingEventName event = TrackingEventName::paymentPoliciesClicked;
    TrackingViewName element = TrackingViewName::policiesAndRightsView;
    if (link == MolvanLinks::privacy) {
        event = TrackingEventName::privacyLinkClicked;
        element = TrackingViewName::privacyLink;
    } else if (link == MolvanLinks::terms) {
        event = TrackingEventName::paymentTermsClicked;
        element = TrackingViewName::termsLink;
    }
    Analytics::trackClick(event, CodeLocation("ProfileView", "addLinkActions()", __LINE__), TrackingOutcome::clicked,
        TrackingState::userProfile, std::nullopt, TrackingViewName::userProfileScreen, element);
}

double ProfileView::desiredHeight()
{
    // At the width the page gives the view, which it may not have been given yet.
    const double w = rowWidth();
    return LabelMetrics::insetHeight(m_titleLabel, w) + m_policiesLinkView->rowHeight(w) + m_privacyLinkView->rowHeight(w)
        + m_termsLinkView->rowHeight(w) + Paysheet::config().gridSize;
}

void ProfileView::resizeEvent(QResizeEvent*)
{
    const double w = width();
    double y = 0;
    const double titleHeight = LabelMetrics::insetHeight(m_titleLabel, w);
    ui::setFrame(m_titleLabel, QRectF(0, y, w, titleHeight));
    y += titleHeight;
    for (ProfileLinkView* row : {m_policiesLinkView, m_privacyLinkView, m_termsLinkView}) {
        const double h = row->rowHeight(w);
        ui::setFrame(row, QRectF(0, y, w, h));
        y += h;
    }
}

} // namespace molvan
