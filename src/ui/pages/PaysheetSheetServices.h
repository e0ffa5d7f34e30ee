#pragma once

#include "lifecycle/SheetServices.h"

#include <memory>

namespace molvan {

// What the lifecycle asks of the sheet, answered by the real sheet and its page registry: the
// SheetServices::realSheet() that PaysheetPages::install() puts in place.
//
//   SheetServices::installRealSheet(makePaysheetSheetServices());
[[nodiscard]] std::shared_ptr<SheetServices> makePaysheetSheetServices();

} // namespace molvan
