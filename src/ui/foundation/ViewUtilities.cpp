#include "ui/foundation/ViewUtilities.h"

#include "platform/ui/KeyWindow.h"
#include "platform/ui/Screen.h"
#include "ui/foundation/PaysheetConfig.h"

namespace molvan {

void addAction(QAbstractButton* button, std::function<void(QAbstractButton*)> action)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button, action = std::move(action)] {
        if (action)
            action(button);
    });
}

void applyMolvanConfig(QAbstractButton* button, ColorType buttonColor, ColorType labelColor, QStringView moreStyle)
{
    const QColor background = colorOf(buttonColor);
    const QColor title = labelColor == ColorType::buttonNormalText && background.alpha() != 0
        ? color(PaysheetConfig::shared().colorSheet, ColorType::buttonNormalText)
        : colorOf(labelColor);
    QString sheet = QStringLiteral("background-color: %1; color: %2; border: none;")
                        .arg(background.name(QColor::HexArgb), title.name(QColor::HexArgb));
    sheet += moreStyle;
    if (button->styleSheet() != sheet)
        button->setStyleSheet(sheet);
    button->setProperty("_molvan_background", background);
    button->setProperty("_molvan_title", title);
}

double topSafeAreaInset()
{
    return ui::KeyWindow::rootViewController() ? ui::Screen::safeAreaInsets().top() : 0.0;
}

} // namespace molvan
