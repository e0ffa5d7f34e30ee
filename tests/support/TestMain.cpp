// The shared entry of the test programs that define none of their own (see TestProgram.h).
#include "support/TestProgram.h"

int main(int argc, char** argv)
{
    return molvan::test::runTestProgram(argc, argv);
}
