#pragma once

#include "platform/ui/Constraint.h"

#include <QPointF>
#include <QWidget>

// Internal hooks between the animatable properties and the animator: while an animator runs its blocks,
// every change of a constraint constant, an alpha or a translation reports its old value here, so the
// animator can put the old value back and animate towards the new one. The animator writes every old
// value it was told of back before it returns; an alpha reported here is only stored meanwhile, and the
// view is drawn as before until that write.
namespace molvan::ui::detail {

[[nodiscard]] bool transactionOpen();
void recordConstant(const ConstraintPtr& constraint, double oldValue);
void recordAlpha(QWidget* view, double oldValue);
void recordTranslation(QWidget* view, const QPointF& oldValue);

} // namespace molvan::ui::detail
