#pragma once

#include "ui/paysheet/ButtonState.h"
#include "ui/paysheet/ContentPage.h"

#include <map>
#include <memory>

namespace molvan {

// The base of every page: the three view lists, the two bar layouts and the call-to-action states.
// A page's identity is its type: id() is its printed type name and pages of one type are equal.
// Subclasses build everything in their constructors.
//
//   class HomePage final : public PaysheetPage {
//   public:
//       MOLVAN_STATIC_IDENTIFIABLE(HomePage)
//       HomePage() { appendView(amount, PaysheetSection::main); primaryButtonState = ButtonStateKey::continue_; }
//   };
class PaysheetPage : public ContentPage, public std::enable_shared_from_this<PaysheetPage> {
public:
    MOLVAN_STATIC_IDENTIFIABLE(PaysheetPage)

    PaysheetPage() = default;

    [[nodiscard]] QString id() const override { return staticId(); }
    [[nodiscard]] ContentLayout headerLayout() const override { return m_headerLayout; }
    [[nodiscard]] ContentLayout footerLayout() const override { return m_footerLayout; }
    void setHeaderLayout(ContentLayout layout) { m_headerLayout = std::move(layout); }
    void setFooterLayout(ContentLayout layout) { m_footerLayout = std::move(layout); }
    [[nodiscard]] const ContentViews& views(PaysheetSection section) const override;
    void setViews(PaysheetSection section, ContentViews views) override;

    std::map<ButtonStateKey, ButtonState> buttonStates;
    ButtonStateKey primaryButtonState = ButtonStateKey::base;

    // The state under primaryButtonState, or the failed state (built afresh, not stored).
    [[nodiscard]] ButtonState primaryCTA() const;
    void setPrimaryCTA(ButtonState state) { buttonStates[primaryButtonState] = std::move(state); }

    // The router's current page (creating the router), and its id.
    [[nodiscard]] static std::shared_ptr<PaysheetPage> current();
    [[nodiscard]] static QString currentPageId();

private:
    ContentViews m_header;
    ContentViews m_main;
    ContentViews m_footer;
    ContentLayout m_headerLayout;
    ContentLayout m_footerLayout;
};

using PaysheetPagePtr = std::shared_ptr<PaysheetPage>;

// The page that stands for no page: the router's current page before the first presentation and the
// answer of every failed lookup. One instance per process; the router never adds or presents it.
class UndefinedPage final : public PaysheetPage {
public:
    MOLVAN_STATIC_IDENTIFIABLE(UndefinedPage)

    [[nodiscard]] static const std::shared_ptr<UndefinedPage>& instance();
    static void setInstance(std::shared_ptr<UndefinedPage> page);
};

} // namespace molvan
