#include "support/SheetFixture.h"

#include "events/Events.h"
#include "lifecycle/State.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/Screen.h"
#include "support/Pump.h"
#include "ui/foundation/Colors.h"
#include "ui/paysheet/Paysheet.h"
#include "ui/paysheet/PaysheetViewController.h"

#include <QTest>

#include <algorithm>

namespace molvan::test {

void SheetFixture::SetUp()
{
    if (m_engineKind == Engine::recording) {
        m_previousEngine = EngineServices::current();
        engine = std::make_shared<SheetEngine>();
        EngineServices::install(engine);
    }
    Events::resetForConfiguration();
    Paysheet::dropShared();
    State::shared()->reset();
    hostWidget = std::make_unique<QWidget>();
    hostWidget->setObjectName("HostWindow");
    hostWidget->resize(390, 844);
    hostWidget->show();
    host = ui::ViewController::adopt(hostWidget.get());
    ui::KeyWindow::set(host);
}

void SheetFixture::TearDown()
{
    closeSheet();
    host.reset();
    hostWidget.reset();
    ui::KeyWindow::set(nullptr);
    Paysheet::dropShared();
    Events::resetForConfiguration();
    Appearance::reset();
    ui::Screen::reset();
    if (m_engineKind == Engine::recording)
        EngineServices::install(m_previousEngine);
}

void SheetFixture::openSheet()
{
    sheet = PaysheetViewController::create();
    State::shared()->setPaysheetViewController(sheet);
    ASSERT_TRUE(host->present(sheet, true));
    settle();
}

void SheetFixture::closeSheet()
{
    State::shared()->setPaysheetViewController(nullptr);
    if (!sheet)
        return;
    if (host)
        host->dismiss(false, {});
    sheet.reset();
}

void SheetFixture::settle()
{
    clock.advance(platform::seconds(1));
    pumpEvents();
}

void SheetFixture::show(const QString& id)
{
    Paysheet::presentPage(id);
    settle();
}

QWidget* SheetFixture::find(const QString& name) const
{
    for (QWidget* w : hostWidget->findChildren<QWidget*>(name))
        if (w->isVisible())
            return w;
    return nullptr;
}

void SheetFixture::tap(QWidget* widget, std::optional<QPoint> at)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.value_or(widget->rect().center()));
}

std::vector<ui::AlertDialog*> SheetFixture::dialogs()
{
    pumpEvents();
    std::vector<ui::AlertDialog*> out;
    for (auto* d : hostWidget->window()->findChildren<ui::AlertDialog*>())
        if (d->isVisible())
            out.push_back(d);
    return out;
}

void SheetFixture::answer(const QString& title)
{
    auto shown = dialogs();
    ASSERT_EQ(shown.size(), 1u);
    const auto titles = shown[0]->actionTitles();
    const auto it = std::find(titles.begin(), titles.end(), title);
    ASSERT_NE(it, titles.end()) << title.toStdString();
    auto* button = shown[0]->findChild<QWidget*>(QStringLiteral("AlertAction%1").arg(it - titles.begin()));
    ASSERT_NE(button, nullptr);
    tap(button);
    pumpEvents();
}

} // namespace molvan::test
