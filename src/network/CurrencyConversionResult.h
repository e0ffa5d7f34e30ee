#pragma once

// The conversion answer's record is the payload models' own.
#include "models/payload/CheckoutCompleteResult.h"
