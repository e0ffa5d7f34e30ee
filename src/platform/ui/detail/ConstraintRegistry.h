#pragma once

#include "platform/ui/Constraint.h"

namespace molvan::ui::detail {

// Every active constraint, in activation order. Active constraints are held here, as a view holds them
// on the platform; a constraint whose item was destroyed is dropped by pruneDeadConstraints().
ConstraintList& activeConstraints();
void pruneDeadConstraints();

} // namespace molvan::ui::detail
