#include "ui/foundation/PaysheetConfig.h"

#include "platform/ui/Font.h"

namespace molvan {

PaysheetConfig& PaysheetConfig::shared()
{
    static PaysheetConfig config;
    return config;
}

PaysheetConfig::PaysheetConfig()
    : inset(2 * gridSize)
    , labelInsets(16, 16, 16, 16)
    , tableCellIconSize(0, 0, 3 * gridSize, 3 * gridSize)
    , tableCellButtonSize(0, 0, 2 * gridSize, 2 * gridSize)
    , colorSheet(defaultColorSheet())
{
    using ui::Fonts;
    using ui::FontWeight;
    const double body = Fonts::systemFontSize;
    primaryFont = ui::systemFont(body);
    secondaryFont = ui::systemFont(Fonts::smallSystemFontSize);
    tertiaryFont = ui::systemFont(Fonts::smallSystemFontSize - 1);
    quaternaryFont = ui::systemFont(Fonts::smallSystemFontSize - 2);
    boldFont = ui::systemFont(body, FontWeight::bold);
    starLabelFont = ui::systemFont(10, FontWeight::bold);
    headerFont = ui::systemFont(body + 4, FontWeight::bold);
    profileTitleLabelFont = ui::systemFont(body + 2);
    profilePageLinksFont = ui::systemFont(body, FontWeight::light);
    systemFont13 = ui::systemFont(body - 1);
    systemFont15 = ui::systemFont(body + 1);
    systemFont24 = ui::systemFont(body + 10);
    systemFont30 = ui::systemFont(body + 16);
}

} // namespace molvan
