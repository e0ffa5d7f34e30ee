#include "ui/paysheet/CurrencyConversionPage.h"

#include "ui/currency/CurrencyOptionView.h"
#include "ui/details/ProfileImageBubble.h"
#include "ui/foundation/BackAction.h"
#include "ui/paysheet/HomePage.h"
#include "ui/paysheet/Paysheet.h"

namespace molvan {

CurrencyConversionPage::CurrencyConversionPage()
{
    setViews(PaysheetSection::header, {ui::makeShared<BackAction>(HomePage::typeId()), Paysheet::profileImageBubble()});
    setViews(PaysheetSection::main, {CurrencyOptionView::create()});
}

} // namespace molvan
