#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

using namespace molvan;

namespace {

// A row's widgets keep the colours their owner gave them, however often the table reloads and so takes
// the cells out of their rows and puts them back. A style sheet on the table once put every cell under
// its style, and a cell polished again on its way into a row lost the text colour set on it.
TEST(TableViewTest, ACellKeepsItsOwnColoursThroughReloads)
{
    QLabel cell(QStringLiteral("Add a card"));
    ui::TableView table;
    table.resize(390, 200);
    table.setDataSource({.numberOfRows = [] { return 1; }, .cellForRow = [&](int) { return &cell; }, .heightForRow = [](int) { return 44.0; }});
    table.show();
    table.reloadData();
    QPalette palette = cell.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 112, 186));
    cell.setPalette(palette);
    for (int i = 0; i < 3; ++i) {
        table.reloadData();
        EXPECT_EQ(cell.palette().color(QPalette::WindowText).name().toStdString(), "#0070ba") << "after reload " << i;
    }
    table.setDataSource({});
    table.reloadData();
}

} // namespace
