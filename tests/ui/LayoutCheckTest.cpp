// The layout check the sheet's tests call: small sheets of plain rows, each with one thing wrong (or
// nothing), and what the check says of them.
#include "support/LayoutCheck.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "ui/currency/SpacedTextLabel.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace molvan;

namespace {

const QString sentence = QStringLiteral("Conversion rates include a currency conversion spread.");

// A window with a sheet's panel, and in it a table of rows of the heights given.
class Sheet {
public:
    explicit Sheet(std::vector<double> heights = {60, 60, 60}, QRect tableAt = QRect(0, 40, 390, 300))
        : m_heights(std::move(heights))
    {
        window->resize(390, 600);
        ui::setFrame(panel, QRectF(0, 200, 390, 400));
        panel->setObjectName(QStringLiteral("checkoutBackground"));
        table->setGeometry(tableAt);
        for (std::size_t i = 0; i < m_heights.size(); ++i) {
            cells.push_back(new QWidget);
            cells.back()->setObjectName(QStringLiteral("cell%1").arg(i));
        }
        table->setDataSource({.numberOfRows = [this] { return int(cells.size()); },
            .cellForRow = [this](int row) { return cells[std::size_t(row)]; },
            .heightForRow = [this](int row) { return m_heights[std::size_t(row)]; }});
        table->reloadData();
    }

    template <class Label = QLabel>
    Label* label(QWidget* parent, const char* name, const QString& text, QRect frame, bool wraps = true)
    {
        auto* l = new Label(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setFont(ui::systemFont(14));
        l->setWordWrap(wraps);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setText(text);
        l->setGeometry(frame);
        l->show();
        return l;
    }

    // The height the sentence's lines take at `width`.
    static int linesHeight(const QString& text, int width)
    {
        return int(std::ceil(ui::measureText(text, ui::systemFont(14), width).height()));
    }

    void show()
    {
        window->show();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* panel = new QWidget(window.get());
    ui::TableView* table = new ui::TableView(panel);
    std::vector<QWidget*> cells;

private:
    std::vector<double> m_heights;
};

struct Expected {
    const char* view;    // a part of the faulty view's path
    const char* problem; // a part of what is said of it
};

struct Case {
    const char* name;
    std::function<void(Sheet&)> build;
    std::vector<Expected> faults;
};

TEST(LayoutCheck, SaysWhichTextDoesNotShowWholeAndWhy)
{
    const int oneLine = Sheet::linesHeight(QStringLiteral("x"), 0);
    const Case cases[] = {
        {"a sentence in frames of the height its lines take, one under the other",
            [oneLine](Sheet& s) {
                s.label(s.cells[0], "note", sentence, QRect(16, 0, 200, Sheet::linesHeight(sentence, 200)));
                s.label(s.cells[1], "rate", QStringLiteral("2.94%"), QRect(16, 0, 200, oneLine), false);
            },
            {}},
        {"a wrapping sentence in a frame one line high, measured at its own width",
            [oneLine](Sheet& s) { s.label(s.cells[0], "note", sentence, QRect(16, 0, 200, oneLine)); },
            {{"cell0/note (QLabel)", "too low for its lines"}}},
        {"one line that is wider than its frame",
            [oneLine](Sheet& s) { s.label(s.cells[0], "rate", sentence, QRect(16, 0, 120, oneLine), false); },
            {{"cell0/rate (QLabel)", "too narrow for its line"}}},
        {"two texts of one row drawn over each other",
            [](Sheet& s) {
                const int h = Sheet::linesHeight(sentence, 300);
                s.label(s.cells[0], "note", sentence, QRect(16, 4, 300, h));
                s.label(s.cells[0], "rate", QStringLiteral("2.94%"), QRect(16, 10, 300, h));
            },
            {{"cell0/note", "is drawn over checkoutBackground/TableView/TableRow0/cell0/rate (QLabel) \"2.94%\""}}},
        {"texts of two rows never compare, each inside its own row",
            [oneLine](Sheet& s) {
                s.label(s.cells[0], "first", QStringLiteral("2.94%"), QRect(16, 60 - oneLine, 358, oneLine), false);
                s.label(s.cells[1], "second", QStringLiteral("2.94%"), QRect(16, 0, 358, oneLine), false);
            },
            {}},
        {"a text placed below the bottom of its row",
            [oneLine](Sheet& s) { s.label(s.cells[0], "note", QStringLiteral("2.94%"), QRect(16, 50, 200, oneLine + 20), false); },
            {{"cell0/note", "reaches out of its row checkoutBackground/TableView/TableRow0 (QWidget)"}}},
        {"a row the buyer has scrolled partly out of its table is cut on purpose",
            [oneLine](Sheet& s) {
                // At the panel's bottom, showing a row and a half: the second row's text lies below the
                // table and the panel.
                s.table->setGeometry(0, 310, 390, 90);
                s.label(s.cells[1], "note", QStringLiteral("2.94%"), QRect(16, 40, 200, oneLine), false);
            },
            {}},
        {"a table that reaches below the panel, its rows whole, puts their texts outside it",
            [oneLine](Sheet& s) {
                s.table->setGeometry(0, 240, 390, 300);
                s.label(s.cells[2], "note", QStringLiteral("2.94%"), QRect(16, 30, 200, oneLine), false);
            },
            {{"cell2/note", "reaches out of the sheet's panel"}}},
        {"faded out, hidden, parked beside its row or in a row collapsed to nothing, a text is not read",
            [oneLine](Sheet& s) {
                ui::setAlpha(s.label(s.cells[0], "faded", sentence, QRect(16, 0, 100, oneLine)), 0.0);
                auto* box = new QWidget(s.cells[0]);
                box->setGeometry(400, 0, 300, 60);
                s.label(box, "parked", sentence, QRect(16, 0, 100, oneLine));
                s.label(s.cells[1], "hidden", sentence, QRect(16, 0, 100, oneLine))->hide();
                s.label(s.cells[2], "collapsed", sentence, QRect(16, 0, 100, oneLine));
            },
            {}},
        {"a label given no room in a shown row has lost its text",
            [](Sheet& s) { s.label(s.cells[0], "note", QStringLiteral("2.94%"), QRect(16, 10, 200, 0), false); },
            {{"cell0/note", "too low"}}},
        {"spaced lines need the room of their spacing",
            [](Sheet& s) {
                auto* spaced = s.label<SpacedTextLabel>(s.cells[0], "spaced", sentence, QRect(16, 0, 200, Sheet::linesHeight(sentence, 200)));
                spaced->setLineSpacing(10);
            },
            {{"cell0/spaced (SpacedTextLabel)", "too low for its lines"}}},
        {"a button's title wider than the button",
            [](Sheet& s) {
                auto* button = new ui::Button(s.cells[0]);
                button->setObjectName(QStringLiteral("pay"));
                button->setFont(ui::systemFont(14));
                button->setTitle(sentence);
                button->setGeometry(16, 4, 150, 48);
            },
            {{"cell0/pay (Button)", "too narrow for its line"}}},
        {"a segment cuts a long title with an ellipsis on purpose, but needs a line's height",
            [](Sheet& s) {
                auto* wide = new ui::SegmentedControl(s.cells[0]);
                wide->setObjectName(QStringLiteral("picker"));
                wide->insertSegment(sentence, 0);
                wide->insertSegment(QStringLiteral("USD"), 1);
                wide->setGeometry(16, 4, 300, 40);
                auto* low = new ui::SegmentedControl(s.cells[1]);
                low->setObjectName(QStringLiteral("lowPicker"));
                low->insertSegment(QStringLiteral("USD"), 0);
                low->setGeometry(16, 4, 300, 8);
            },
            {{"cell1/lowPicker (SegmentedControl) [segment 0]", "too low"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet(std::string(c.name).find("collapsed") != std::string::npos ? std::vector<double>{60, 60, 0}
                                                                                : std::vector<double>{60, 60, 60});
        c.build(sheet);
        sheet.show();
        const auto faults = test::layoutFaults(sheet.window.get());
        std::string said;
        for (const auto& fault : faults)
            said += fault.description() + "\n";
        ASSERT_EQ(faults.size(), c.faults.size()) << said;
        for (std::size_t i = 0; i < faults.size(); ++i) {
            EXPECT_TRUE(faults[i].view.contains(QString::fromLatin1(c.faults[i].view))) << said;
            EXPECT_NE(faults[i].description().find(c.faults[i].problem), std::string::npos) << said;
        }
    }
}

TEST(LayoutCheck, AFaultNamesTheViewItsTextItsFrameAndTheSizeItNeeds)
{
    Sheet sheet;
    const int oneLine = Sheet::linesHeight(QStringLiteral("x"), 0);
    sheet.label(sheet.cells[1], "conversionNote", sentence, QRect(16, 5, 200, oneLine));
    sheet.show();
    const auto faults = test::layoutFaults(sheet.window.get());
    ASSERT_EQ(faults.size(), 1u);
    const test::LayoutFault& fault = faults[0];
    EXPECT_EQ(fault.view, QStringLiteral("checkoutBackground/TableView/TableRow1/cell1/conversionNote (QLabel)"));
    EXPECT_EQ(fault.text, sentence);
    // The panel at 200, the table 40 into it, the second row 60 down the table.
    EXPECT_EQ(fault.frame, QRect(16, 200 + 40 + 60 + 5, 200, oneLine));
    EXPECT_LE(fault.needs.width(), 200);
    EXPECT_GT(fault.needs.height(), 2 * oneLine - 2);
    const auto said = test::sheetLaidOut(sheet.window.get());
    EXPECT_FALSE(said);
    EXPECT_NE(std::string(said.message()).find("conversionNote (QLabel) \"" + sentence.toStdString() + "\""), std::string::npos)
        << said.message();
}

TEST(LayoutCheck, AWindowWithoutASheetIsAFault)
{
    QWidget window;
    window.resize(390, 844);
    window.show();
    const auto faults = test::layoutFaults(&window);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(faults[0].problem.contains("no sheet"));
}

} // namespace
