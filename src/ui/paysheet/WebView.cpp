#include "ui/paysheet/WebView.h"

#include "events/Events.h"
#include "platform/log/Log.h"
#include "platform/ui/Screen.h"
#include "platform/url/UrlPolicy.h"
#include "platform/web/WebView.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/ViewUtilities.h"
#include "ui/paysheet/Paysheet.h"
#include "weblink/web/MolvanLinks.h"

#include <QVBoxLayout>

namespace molvan {

namespace {

// What the sheet keeps for its header (the back button), its footer and its rounded corner.
constexpr double sheetChrome = 19.25 + 32 + 24 + 38.5;

WebView::LinkAddresses& linkAddresses()
{
    static WebView::LinkAddresses addresses;
    return addresses;
}

std::optional<QUrl> addressOf(MolvanLinks link)
{
    if (const auto& set = linkAddresses())
        return set(link);
    return linkURL(link);
}

// The web, or this machine; never another app's scheme, a local file or a script address.
bool mayLoad(const QUrl& address)
{
    return !url::UrlPolicy::refusalOf(address);
}

} // namespace

void WebView::setLinkAddresses(LinkAddresses addresses)
{
    linkAddresses() = std::move(addresses);
}

WebView::WebView()
{
    setObjectName(typeId());
    ui::setTypeName(this, typeId());
    ui::setTranslatesAutoresizingMask(this, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    registerListeners();
}

WebView::~WebView() = default;

void WebView::registerListeners()
{
    QPointer<WebView> self(this);
    Events::listenFor<EventTypeData::openProfileLink>("Web view: open a profile link", EventPlayback::none,
        [self](const EventTypeData::openProfileLink& event, const ErrorPtr&) {
            if (!self)
                return;
            if (const auto address = addressOf(event.link))
                self->load(*address);
            else
                log(LogLevel::warn, {"Web view: the profile link has no address"}, LogAudience::firstParty, LogGating::release);
        });
    Events::listenFor<EventTypeData::webviewBackButtonTapped>("Web view: back", EventPlayback::none,
        [self](const EventTypeData::webviewBackButtonTapped& event, const ErrorPtr&) {
            if (self)
                self->back(event.destination);
        });
}

double WebView::desiredHeight()
{
    const double room = ui::Screen::bounds().height() - (Paysheet::config().topMargin + topSafeAreaInset()) - sheetChrome;
    return std::max(0.0, room);
}

platform::WebView* WebView::makeWebView()
{
    if (m_webView)
        return m_webView;
    m_webView = new platform::WebView(this);
    m_webView->setObjectName(QStringLiteral("profileLinkWebView"));
    // The pages are asked for the sheet's look.
    m_webView->setColorScheme(Appearance::current() == InterfaceStyle::dark ? platform::WebView::ColorScheme::dark
                                                                            : platform::WebView::ColorScheme::light);
    // A page may lead anywhere; the view follows only what it may load.
    m_webView->setNavigationFilter([](const QUrl& next) {
        if (mayLoad(next))
            return true;
        log(LogLevel::warn, {"Web view: a page tried to leave for an address that is not https; it stays"},
            LogAudience::firstParty, LogGating::release);
        return false;
    });
    layout()->addWidget(m_webView);
    m_webView->show();
    return m_webView;
}

bool WebView::load(const QUrl& address)
{
    if (!mayLoad(address)) {
        log(LogLevel::warn, {"Web view: refused to load an address that is not https"}, LogAudience::firstParty,
            LogGating::release);
        return false;
    }
    makeWebView()->load(address);
    return true;
}

void WebView::back(const std::string& destination)
{
    if (m_webView && m_webView->canGoBack()) {
        m_webView->back();
        return;
    }
    Paysheet::presentPage(QString::fromStdString(destination));
    // The next link starts with a page of its own and no history.
    if (m_webView) {
        m_webView->releasePage(); // the engine page now; the empty view on a later turn
        m_webView->hide();
        m_webView->deleteLater();
        m_webView = nullptr;
    }
}

} // namespace molvan
