#include "ui/paysheet/Paysheet.h"

#include "analytics/TrackingService.h"
#include "lifecycle/Transition.h"
#include "platform/log/Log.h"
#include "platform/ui/View.h"
#include "ui/paysheet/ContentView.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>

namespace molvan {

namespace {

std::shared_ptr<Paysheet>& sharedRegistry()
{
    static std::shared_ptr<Paysheet> registry;
    return registry;
}

std::map<QString, ContentViewPtr>& sharedViews()
{
    static std::map<QString, ContentViewPtr> views;
    return views;
}

std::map<QString, Paysheet::ViewMaker>& sharedViewMakers()
{
    static std::map<QString, Paysheet::ViewMaker> makers;
    return makers;
}

// The shared views are widgets: they must go while the application object can still destroy them, not
// with the statics after a host's main has returned.
void releaseAtExit()
{
    static const bool registered = [] {
        qAddPostRoutine([] { ui::releaseSharedWidgetsNow(&Paysheet::dropShared); });
        return true;
    }();
    (void)registered;
}

const QString undefinedId = UndefinedPage::typeId();

std::vector<std::pair<QString, Paysheet::PageMaker>>& makers()
{
    // The default pages in their registration order (a place without a maker registers nothing).
    static std::vector<std::pair<QString, Paysheet::PageMaker>> list;
    return list;
}

void logUndefined()
{
    log(LogLevel::log, {"Molvan Checkout SDK Error: You cannot add the UndefinedPage instance!"});
}

} // namespace

Paysheet::Paysheet()
    : m_currentPage(UndefinedPage::instance())
{
}

Paysheet& Paysheet::shared()
{
    return *sharedPointer();
}

std::shared_ptr<Paysheet> Paysheet::sharedPointer()
{
    if (!sharedRegistry()) {
        releaseAtExit();
        // Stored first, then filled, so a page made during registration that reads the registry finds it.
        sharedRegistry() = std::make_shared<Paysheet>();
        sharedRegistry()->registerDefaultPages();
    }
    return sharedRegistry();
}

bool Paysheet::exists()
{
    return bool(sharedRegistry());
}

PaysheetPagePtr Paysheet::currentPageIfAny()
{
    return sharedRegistry() ? sharedRegistry()->currentPage() : PaysheetPagePtr(UndefinedPage::instance());
}

void Paysheet::dropShared()
{
    // Only the shared references go: whoever still holds the registry or its pages (a sheet on screen)
    // keeps them and their views, and no widget is destroyed here.
    sharedRegistry().reset();
    sharedViews().clear();
}

ContentViewPtr Paysheet::sharedView(const QString& kind)
{
    releaseAtExit();
    auto& view = sharedViews()[kind];
    if (!view)
        if (auto maker = sharedViewMakers().find(kind); maker != sharedViewMakers().end() && maker->second)
            view = maker->second();
    return view;
}

void Paysheet::setSharedView(const QString& kind, ContentViewPtr view)
{
    sharedViews()[kind] = std::move(view);
}

void Paysheet::setSharedViewMaker(const QString& kind, ViewMaker make)
{
    sharedViewMakers()[kind] = std::move(make);
}

PaysheetConfig& Paysheet::config()
{
    return PaysheetConfig::shared();
}

void Paysheet::setConfig(PaysheetConfig config)
{
    PaysheetConfig::shared() = std::move(config);
}

void Paysheet::setDefaultPageMakers(std::vector<std::pair<QString, PageMaker>> list)
{
    makers() = std::move(list);
}

std::vector<std::pair<QString, Paysheet::PageMaker>> Paysheet::defaultPageMakers()
{
    return makers();
}

void Paysheet::registerDefaultPages()
{
    std::vector<PaysheetPagePtr> pages;
    for (const auto& [id, make] : makers())
        if (make)
            if (auto page = make())
                pages.push_back(std::move(page));
    setPages(std::move(pages));
}

void Paysheet::setPages(std::vector<PaysheetPagePtr> pages)
{
    m_pages = std::move(pages);
    pagesChanged();
}

void Paysheet::pagesChanged()
{
    // A new instance of the current page's type becomes current silently (same id: no notification).
    if (auto same = registered(m_currentPage->id()))
        m_currentPage = same;
}

PaysheetPagePtr Paysheet::registered(const QString& id) const
{
    for (const auto& p : m_pages)
        if (p && p->id() == id)
            return p;
    return nullptr;
}

PaysheetPagePtr Paysheet::page(const QString& id) const
{
    auto found = registered(id);
    return found ? found : PaysheetPagePtr(UndefinedPage::instance());
}

void Paysheet::setPage(const QString& id, PaysheetPagePtr page)
{
    if (!page)
        return;
    auto it = std::find_if(m_pages.begin(), m_pages.end(), [&](const PaysheetPagePtr& p) { return p && p->id() == id; });
    if (it != m_pages.end())
        *it = std::move(page);
    else
        m_pages.push_back(std::move(page));
    pagesChanged();
}

void Paysheet::addPage(PaysheetPagePtr page)
{
    if (!page || page->id() == undefinedId) {
        logUndefined();
        return;
    }
    m_pages.push_back(std::move(page));
    pagesChanged();
}

void Paysheet::removePage(const QString& id)
{
    std::erase_if(m_pages, [&](const PaysheetPagePtr& p) { return !p || p->id() == id; });
    pagesChanged();
}

void Paysheet::present(const QString& id)
{
    auto target = page(id);
    if (target->id() == undefinedId) {
        log(LogLevel::log, {"ERROR(presentPage): Failed to identify page \"" + id.toStdString() + "\". Have you added it?"});
        logUndefined();
        return;
    }
    setCurrent(target);
}

void Paysheet::setCurrent(const PaysheetPagePtr& page)
{
    auto previous = m_currentPage;
    m_currentPage = page;
    if (page->id() == previous->id())
        return;
    trackPageIfNeeded(*page);
    notifySubscribers(previous);
}

void Paysheet::trackPageIfNeeded(const ContentPage& page)
{
    auto tracking = TrackingService::current();
    if (!tracking)
        return;
    if (page.id() == QStringLiteral("HomePage")) {
        tracking->track(TrackingService::EntryKind::impression, "inapp_xo__cta_button_ready",
            CodeLocation::here("trackPageIfNeeded(_:)"), "shown", "ready", std::nullopt, "review_your_information_screen",
            "call_to_action_button_view");
    } else if (page.id() == QStringLiteral("ProfilePage")) {
        tracking->profileShown(CodeLocation::here("trackPageIfNeeded(_:)"));
    }
}

void Paysheet::notifySubscribers(const PaysheetPagePtr& previous)
{
    auto keep = shared_from_this();
    const auto snapshot = m_subscribers;
    for (const auto& [key, block] : snapshot) {
        // The current page is read afresh for each block: a block may have presented another page.
        auto current = m_currentPage;
        (*block)(current, previous ? previous : current);
    }
}

void Paysheet::renotify()
{
    if (m_currentPage->id() == undefinedId)
        return;
    notifySubscribers(nullptr);
}

void Paysheet::updateHomePage()
{
    if (m_currentPage->id() == QStringLiteral("HomePage"))
        renotify();
}

void Paysheet::addSubscriber(const std::string& key, Subscriber block)
{
    if (!block)
        return;
    for (const auto& entry : m_subscribers)
        if (entry.first == key)
            return;
    m_subscribers.emplace_back(key, std::make_shared<const Subscriber>(std::move(block)));
}

void Paysheet::removeSubscriber(const std::string& key)
{
    std::erase_if(m_subscribers, [&](const auto& e) { return e.first == key; });
}

// ---- view editing

void Paysheet::remove(const QString& viewId, const QString& pageId, PaysheetSection section, Completion didSucceed)
{
    auto target = registered(pageId);
    const bool found = target && target->hasView(viewId, section);
    if (found) {
        target->removeView(section, viewId);
        setPage(pageId, target);
    }
    if (didSucceed)
        didSucceed(found);
}

void Paysheet::append(ContentViewPtr view, const QString& pageId, PaysheetSection section, Completion didSucceed)
{
    auto target = registered(pageId);
    const bool ok = target && view && !target->hasView(view->staticId(), section);
    if (ok) {
        target->appendView(std::move(view), section);
        setPage(pageId, target);
    }
    if (didSucceed)
        didSucceed(ok);
}

void Paysheet::insert(ContentViewPtr view, const QString& pageId, PaysheetSection section, const QString& referenceId,
    int offset, const Completion& didSucceed)
{
    auto target = registered(pageId);
    bool ok = false;
    if (target && view && !target->hasView(view->staticId(), section)) {
        if (auto index = target->indexOfView(referenceId, section)) {
            ok = target->insertView(std::move(view), section, *index + offset);
            if (ok)
                setPage(pageId, target);
        }
    }
    if (didSucceed)
        didSucceed(ok);
}

void Paysheet::insertAbove(ContentViewPtr view, const QString& pageId, PaysheetSection section, const QString& aboveSubviewId,
    Completion didSucceed)
{
    insert(std::move(view), pageId, section, aboveSubviewId, 0, didSucceed);
}

void Paysheet::insertBelow(ContentViewPtr view, const QString& pageId, PaysheetSection section, const QString& belowSubviewId,
    Completion didSucceed)
{
    insert(std::move(view), pageId, section, belowSubviewId, 1, didSucceed);
}

void Paysheet::swapView(const QString& pageId, PaysheetSection section, const QString& oldViewId, ContentViewPtr newView)
{
    auto target = registered(pageId);
    if (!target || !newView)
        return;
    const auto index = target->indexOfView(oldViewId, section);
    if (!index)
        return;
    target->removeView(section, *index);
    setPage(pageId, target);
    target->insertView(std::move(newView), section, *index);
    setPage(pageId, target);
}

void Paysheet::config(const ContentViews& views, PaysheetSection section, const QString& pageId)
{
    auto target = registered(pageId);
    if (!target)
        return;
    target->removeAllViews(section);
    setPage(pageId, target);
    target->appendViews(views, section);
    setPage(pageId, target);
}

void Paysheet::config(const ContentViews& views, PaysheetSection section, PageId pageId)
{
    config(views, section, pageId == PageId::home ? QStringLiteral("HomePage") : QStringLiteral("ShippingDetailsPage"));
}

} // namespace molvan
