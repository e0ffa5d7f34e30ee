#include "ui/paysheet/SeventyTwoHourConversionPage.h"

#include "ui/currency/SeventyTwoHourConversionHeaderView.h"
#include "ui/currency/SeventyTwoHourConversionView.h"
#include "ui/foundation/BackAction.h"
#include "ui/paysheet/HomePage.h"

namespace molvan {

SeventyTwoHourConversionPage::SeventyTwoHourConversionPage()
{
    setViews(PaysheetSection::header,
        {ui::makeShared<BackAction>(HomePage::typeId()), SeventyTwoHourConversionHeaderView::create()});
    setViews(PaysheetSection::main, {SeventyTwoHourConversionView::create()});
}

} // namespace molvan
