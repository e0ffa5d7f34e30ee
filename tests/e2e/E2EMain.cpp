// Whole checkouts may fall back to the web page embedded in the sheet, which is real Qt WebEngine.
#include "support/TestProgram.h"

MOLVAN_WEB_ENGINE_TEST_MAIN()
