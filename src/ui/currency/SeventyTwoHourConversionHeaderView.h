#pragma once

#include "platform/ui/View.h"
#include "ui/currency/PageTitleHeaderView.h"

#include <memory>

namespace molvan {

// The seventy-two-hour conversion page's header title ("Currency for this purchase").
//
//   page->appendView(SeventyTwoHourConversionHeaderView::create(), PaysheetSection::header);
class SeventyTwoHourConversionHeaderView final : public PageTitleHeaderView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(SeventyTwoHourConversionHeaderView)

    SeventyTwoHourConversionHeaderView()
        : PageTitleHeaderView(QStringLiteral("CONVERSION_CURRENCY_FOR_THIS_PURCHASE_TITLE"))
    {
        setObjectName(typeId());
        ui::setTypeName(this, typeId());
    }
    [[nodiscard]] static std::shared_ptr<SeventyTwoHourConversionHeaderView> create()
    {
        return ui::makeShared<SeventyTwoHourConversionHeaderView>();
    }
};

} // namespace molvan
