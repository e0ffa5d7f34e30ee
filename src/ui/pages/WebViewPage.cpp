#include "ui/pages/WebViewPage.h"

#include "ui/pages/ProfilePage.h"
#include "ui/paysheet/BackAction.h"
#include "ui/paysheet/WebView.h"

namespace molvan {

WebViewPage::WebViewPage()
{
    setViews(PaysheetSection::header, {ui::makeShared<BackAction>(ProfilePage::typeId(), BackAction::Kind::webView)});
    setViews(PaysheetSection::main, {WebView::create()});
}

} // namespace molvan
