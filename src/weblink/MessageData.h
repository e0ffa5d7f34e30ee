#pragma once
// The props record lives with the realtime link; this path stays for the code that includes it.
#include "weblink/firebase/MessageData.h"
