#include "ui/pages/CurrencyConversionPage.h"

#include "ui/currency/CurrencyOptionView.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/pages/HomePage.h"
#include "ui/pages/PaysheetPages.h"
#include "ui/paysheet/BackAction.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

CurrencyConversionPage::CurrencyConversionPage()
{
    setViews(PaysheetSection::header, {ui::makeShared<BackAction>(HomePage::typeId()), PaysheetPages::profileImageBubble()});
    setViews(PaysheetSection::main, {CurrencyOptionView::create()});
}

} // namespace molvan
