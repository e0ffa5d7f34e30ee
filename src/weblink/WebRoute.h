#pragma once
// The web routes live with the web fallback; this path stays for the code that includes it.
#include "weblink/web/WebRoute.h"
