#pragma once

#include "support/SheetEngine.h"
#include "support/VirtualClock.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace molvan {
class PaysheetViewController;
namespace ui {
class AlertDialog;
class ViewController;
} // namespace ui
} // namespace molvan

namespace molvan::test {

// The sheet on the offscreen window, fresh for each test: a 390x844 screen, an empty bus, a new page
// registry and session state, a shown host window that is the key window, the virtual clock, and (unless
// the test asks otherwise) the recording engine in place of the real one. The helpers act as the buyer.
//
//   class MyTest : public test::SheetFixture {};
//   TEST_F(MyTest, X) { openSheet(); show("ProfilePage"); tap(find("BackAction")); settle(); }
class SheetFixture : public ::testing::Test {
protected:
    enum class Engine { recording, none };
    explicit SheetFixture(Engine engine = Engine::recording)
        : m_engineKind(engine)
    {
    }

    void SetUp() override;
    void TearDown() override;

    // Makes the sheet and presents it over the host, animated, then lets it settle.
    void openSheet();
    void closeSheet();
    // Lets the three phases of a page change play out.
    void settle();
    void show(const QString& id);
    // The first shown widget of that name on the host's window.
    [[nodiscard]] QWidget* find(const QString& name) const;
    void tap(QWidget* widget, std::optional<QPoint> at = std::nullopt);
    // The dialogs on screen now (a question is shown on the next turn of the main queue).
    [[nodiscard]] std::vector<ui::AlertDialog*> dialogs();
    // The buyer picks the action titled `title` in the one dialog on screen.
    void answer(const QString& title);

    VirtualClock clock;
    std::shared_ptr<SheetEngine> engine;
    std::unique_ptr<QWidget> hostWidget;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<PaysheetViewController> sheet;

private:
    Engine m_engineKind;
    std::shared_ptr<EngineServices> m_previousEngine;
};

} // namespace molvan::test
