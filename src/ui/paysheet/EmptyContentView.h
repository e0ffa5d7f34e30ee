#pragma once

#include "platform/ui/View.h"
#include "ui/paysheet/ContentView.h"

#include <QWidget>

namespace molvan {

// A content view that shows nothing and takes no height: where a page holds a view whose real drawing
// comes later, the page keeps its place, type and order already. Named by its type, so tests and the
// sheet find it like any other view.
//
//   class AmountView final : public EmptyContentView {
//   public:
//       MOLVAN_STATIC_IDENTIFIABLE(AmountView)
//       AmountView() : EmptyContentView(typeId()) {}
//   };
class EmptyContentView : public QWidget, public ContentView {
public:
    explicit EmptyContentView(const QString& typeName)
    {
        setObjectName(typeName);
        ui::setTypeName(this, typeName);
    }

    QWidget* contentView() override { return this; }
    double desiredHeight() override { return 0; }
};

} // namespace molvan
