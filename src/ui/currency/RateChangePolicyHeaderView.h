#pragma once

#include "platform/ui/View.h"
#include "ui/currency/PageTitleHeaderView.h"

#include <memory>

namespace molvan {

// The rate protection page's header title ("About rate protection").
//
//   page->appendView(RateChangePolicyHeaderView::create(), PaysheetSection::header);
class RateChangePolicyHeaderView final : public PageTitleHeaderView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(RateChangePolicyHeaderView)

    RateChangePolicyHeaderView()
        : PageTitleHeaderView(QStringLiteral("COMPLIANCE_RATE_PROTECTION_INFO"))
    {
        setObjectName(typeId());
        ui::setTypeName(this, typeId());
    }
    [[nodiscard]] static std::shared_ptr<RateChangePolicyHeaderView> create() { return ui::makeShared<RateChangePolicyHeaderView>(); }
};

} // namespace molvan
