#include "ui/paysheet/RateProtectionInfoPage.h"

#include "ui/currency/RateChangePolicyHeaderView.h"
#include "ui/currency/RateChangePolicyView.h"
#include "ui/foundation/BackAction.h"
#include "ui/paysheet/HomePage.h"

namespace molvan {

RateProtectionInfoPage::RateProtectionInfoPage()
{
    setViews(PaysheetSection::header, {ui::makeShared<BackAction>(HomePage::typeId()), RateChangePolicyHeaderView::create()});
    setViews(PaysheetSection::main, {RateChangePolicyView::create()});
}

} // namespace molvan
