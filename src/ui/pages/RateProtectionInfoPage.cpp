#include "ui/pages/RateProtectionInfoPage.h"

#include "ui/currency/RateChangePolicyHeaderView.h"
#include "ui/currency/RateChangePolicyView.h"
#include "ui/pages/HomePage.h"
#include "ui/paysheet/BackAction.h"

namespace molvan {

RateProtectionInfoPage::RateProtectionInfoPage()
{
    setViews(PaysheetSection::header, {ui::makeShared<BackAction>(HomePage::typeId()), RateChangePolicyHeaderView::create()});
    setViews(PaysheetSection::main, {RateChangePolicyView::create()});
}

} // namespace molvan
