#include "ui/pages/SeventyTwoHourConversionPage.h"

#include "ui/currency/SeventyTwoHourConversionHeaderView.h"
#include "ui/currency/SeventyTwoHourConversionView.h"
#include "ui/pages/HomePage.h"
#include "ui/paysheet/BackAction.h"

namespace molvan {

SeventyTwoHourConversionPage::SeventyTwoHourConversionPage()
{
    setViews(PaysheetSection::header,
        {ui::makeShared<BackAction>(HomePage::typeId()), SeventyTwoHourConversionHeaderView::create()});
    setViews(PaysheetSection::main, {SeventyTwoHourConversionView::create()});
}

} // namespace molvan
