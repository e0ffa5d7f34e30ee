#pragma once

namespace molvan {

// Registers the framework's own resources (strings table, drawings). The library is static, so the
// linker would drop the resource object unless something refers to it; this does, once.
void initResources();

} // namespace molvan
