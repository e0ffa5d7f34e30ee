#pragma once

#include "ui/foundation/PaysheetConfig.h"
#include "ui/paysheet/PaysheetPage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace molvan {

// The one registry of the sheet's pages and the router every page change goes through. Presenting a
// page by id makes it current, records page-view analytics for the home and profile pages, and calls
// every subscriber with (new page, previous page) before returning. Presenting the current page again
// does nothing. Subscribers are called in the order they were added (the order is not promised).
//
// The shared registry lives until the next reset (dropReference), and the next use builds a new one
// with the default pages and no subscribers; dropping it never touches widgets on screen (pages keep
// their views alive for as long as someone holds the pages). config() survives resets.
//
//   Paysheet::shared().addSubscriber("analytics", [](const PaysheetPagePtr& now, const PaysheetPagePtr& before) { ... });
//   Paysheet::presentPage("LoadingPage<Start>");
//   Paysheet::shared().append(view, "HomePage", PaysheetSection::main, [](bool ok) { ... });
class Paysheet final : public std::enable_shared_from_this<Paysheet> {
public:
    using Subscriber = std::function<void(const PaysheetPagePtr& current, const PaysheetPagePtr& previous)>;
    using Completion = std::function<void(bool didSucceed)>;
    enum class PageId { home, shippingDetail };

    Paysheet();
    Paysheet(const Paysheet&) = delete;
    Paysheet& operator=(const Paysheet&) = delete;

    // ---- statics
    [[nodiscard]] static Paysheet& shared();
    [[nodiscard]] static std::shared_ptr<Paysheet> sharedPointer();
    // Whether a shared registry exists (reading this never creates one).
    [[nodiscard]] static bool exists();
    // The shared registry's current page, or UndefinedPage::instance() without creating the registry.
    [[nodiscard]] static PaysheetPagePtr currentPageIfAny();
    // What the reset does: drop the shared registry (and the shared views with it).
    static void dropShared();
    [[nodiscard]] static PaysheetConfig& config();
    static void setConfig(PaysheetConfig config);
    // The views shown on several pages at once (the call-to-action button, the profile bubble), one of
    // each kind per registry, by their staticId: made on first read by the maker the pages installed for
    // that kind (none: nullptr) and dropped with the registry (the next registry's pages make new ones).
    using ViewMaker = std::function<ContentViewPtr()>;
    [[nodiscard]] static ContentViewPtr sharedView(const QString& kind);
    static void setSharedView(const QString& kind, ContentViewPtr view);
    static void setSharedViewMaker(const QString& kind, ViewMaker make);
    static void presentPage(const QString& id) { shared().present(id); }
    static void updatePage() { shared().renotify(); }

    // ---- pages
    [[nodiscard]] const std::vector<PaysheetPagePtr>& pages() const { return m_pages; }
    void setPages(std::vector<PaysheetPagePtr> pages);
    [[nodiscard]] const PaysheetPagePtr& currentPage() const { return m_currentPage; }

    // Lookup: the first page with that id, else UndefinedPage::instance().
    [[nodiscard]] PaysheetPagePtr page(const QString& id) const;
    // Store: overwrites the first page with that id, else appends.
    void setPage(const QString& id, PaysheetPagePtr page);
    // Refuses (and logs) the undefined page.
    void addPage(PaysheetPagePtr page);
    void removePage(const QString& id);

    void present(const QString& id);
    // Re-notifies the subscribers of the current page (both arguments the current page); nothing
    // before the first presentation.
    void renotify();
    // The same, only while the home page is current.
    void updateHomePage();

    void addSubscriber(const std::string& key, Subscriber block);
    void removeSubscriber(const std::string& key);
    [[nodiscard]] std::size_t subscriberCount() const { return m_subscribers.size(); }

    // ---- editing the views of a page's sections, by staticId. An id that names no registered page is
    // refused (completion false); the undefined page is never edited.
    void remove(const QString& viewId, const QString& pageId, PaysheetSection section, Completion didSucceed = {});
    void append(ContentViewPtr view, const QString& pageId, PaysheetSection section, Completion didSucceed = {});
    void insertAbove(ContentViewPtr view, const QString& pageId, PaysheetSection section, const QString& aboveSubviewId,
        Completion didSucceed = {});
    void insertBelow(ContentViewPtr view, const QString& pageId, PaysheetSection section, const QString& belowSubviewId,
        Completion didSucceed = {});
    void swapView(const QString& pageId, PaysheetSection section, const QString& oldViewId, ContentViewPtr newView);
    void config(const ContentViews& views, PaysheetSection section, const QString& pageId);
    void config(const ContentViews& views, PaysheetSection section, PageId page);

    // The default pages in registration order. The frame knows none of them: the pages above it install
    // the list (PaysheetPages::install) before the first registry is made.
    using PageMaker = std::function<PaysheetPagePtr()>;
    static void setDefaultPageMakers(std::vector<std::pair<QString, PageMaker>> makers);
    [[nodiscard]] static std::vector<std::pair<QString, PageMaker>> defaultPageMakers();

private:
    void registerDefaultPages();
    void pagesChanged();
    void setCurrent(const PaysheetPagePtr& page);
    void notifySubscribers(const PaysheetPagePtr& previous);
    void trackPageIfNeeded(const ContentPage& page);
    [[nodiscard]] PaysheetPagePtr registered(const QString& id) const;
    void insert(ContentViewPtr view, const QString& pageId, PaysheetSection section, const QString& referenceId, int offset,
        const Completion& didSucceed);

    std::vector<std::pair<std::string, std::shared_ptr<const Subscriber>>> m_subscribers;
    std::vector<PaysheetPagePtr> m_pages;
    PaysheetPagePtr m_currentPage;
};

} // namespace molvan
