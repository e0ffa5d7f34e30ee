// What every host file that starts a checkout pays for the public header: compared with Baseline.cpp.
#include <molvan/Checkout.h>
