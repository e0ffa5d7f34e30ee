#pragma once
// The sheet at rest, read the way a buyer reads it: every text on it shows whole. One check any test
// calls once the sheet has settled; it measures each text the way its view draws it, at the width the
// view has, and asks nothing of how the view sized itself.
//
//   BuyerHands::settle();
//   EXPECT_TRUE(test::sheetLaidOut(run.window()));
//
// What it checks, for every text shown on the sheet (labels, buttons, the segments of a segmented
// control, labels that draw their lines spaced):
// - the text fits its frame: the height its lines need at the frame's width, and for a single line its
//   whole advance, unless the view cuts it with an ellipsis on purpose (a segment's title);
// - no two texts of one row overlap (a row of a table, an item of a collection, a view of a bar);
// - the text lies inside its row and inside the sheet's panel. Rows that the buyer has scrolled partly
//   out of their table and the cards that peek in at the carousel's sides are meant to be cut, and are
//   held to their own row only.
// A text is shown when its view and every view above it are shown and not faded out, its row is on the
// window, and its view is not parked wholly outside the view that holds it (an alert waiting at the
// side to slide in). A faded or collapsed row is not read; a view with no room in a shown row is.
#include <QRect>
#include <QSizeF>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

class QWidget;

namespace molvan::test {

struct LayoutFault {
    QString view;    // the path of object names (class names where there is none) from the sheet down
    QString text;
    QRect frame;     // where the text has to fit, in the window's coordinates
    QSizeF needs;    // the size its text takes at that width
    QString problem; // what is wrong, in words

    [[nodiscard]] std::string description() const;
};

// Every fault of the texts on the sheet shown in `window`; empty when all is well. No sheet on the
// window is one fault of its own.
[[nodiscard]] std::vector<LayoutFault> layoutFaults(const QWidget* window);

// For EXPECT_TRUE: success, or a failure that lists every fault, one a line.
[[nodiscard]] ::testing::AssertionResult sheetLaidOut(const QWidget* window);

} // namespace molvan::test
