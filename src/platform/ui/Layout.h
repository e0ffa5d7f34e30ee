#pragma once

#include <QWidget>

class QLabel;

namespace molvan::ui {

// The resolver of active constraints. Changes mark the layout dirty and a pass runs on the next turn
// of the event loop; layoutIfNeeded runs it now. A view whose size changes re-lays its constraints at
// once.
//
// Per axis and per "space" (the nearest common ancestor of a constraint's items) it solves equalities
// by repeated substitution: an item's edge, centre or size becomes known from a constraint whose other
// side is known, and two known values fix the item on that axis. Views that are not laid out by
// constraints, and the space itself, are known from their frames. An item left with one known value
// takes its intrinsic size (its size hint, the height for its width where it has one) or its current
// size. Inequalities then clamp. There are no priorities; a conflicting equality loses to the first one
// that fixed the value; a pass limit stops cycles.
//
//   ui::Constraint::activate(list);
//   ui::layoutIfNeeded(root);
void setNeedsLayout(QWidget* view);
// Resolves every space in `view`'s window (all spaces when view is null). A space whose constraints,
// size and the frames and intrinsic sizes it reads are what they were at its last pass keeps the frames
// that pass set.
void layoutIfNeeded(QWidget* view);

// A label subclass that keeps QLabel's own measuring (no heightForWidth or size hints of its own) says so
// here; the layout then keeps its heights as it does a plain label's, until its text, font or other
// inputs to that measuring change.
void setMeasuresAsLabel(QLabel* label);

} // namespace molvan::ui
