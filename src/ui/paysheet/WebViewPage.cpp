#include "ui/paysheet/WebViewPage.h"

#include "ui/foundation/BackAction.h"
#include "ui/paysheet/ProfilePage.h"
#include "ui/paysheet/WebView.h"

namespace molvan {

WebViewPage::WebViewPage()
{
    setViews(PaysheetSection::header, {ui::makeShared<BackAction>(ProfilePage::typeId(), BackAction::Kind::webView)});
    setViews(PaysheetSection::main, {WebView::create()});
}

} // namespace molvan
