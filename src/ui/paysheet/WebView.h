#pragma once

#include "ui/paysheet/EmptyContentView.h"

#include <memory>

namespace molvan {

// The web page of a profile link, on the sheet's web-view page.
//
//   auto web = WebView::create();
class WebView final : public EmptyContentView {
public:
    MOLVAN_STATIC_IDENTIFIABLE(WebView)

    WebView()
        : EmptyContentView(typeId())
    {
    }
    [[nodiscard]] static std::shared_ptr<WebView> create() { return ui::makeShared<WebView>(); }
};

} // namespace molvan
