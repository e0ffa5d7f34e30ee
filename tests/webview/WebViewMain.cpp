// The web-view tests run real Qt WebEngine.
#include "support/TestProgram.h"

MOLVAN_WEB_ENGINE_TEST_MAIN()
