#pragma once
// The one entry of every test program: a QApplication on the offscreen platform with a fixed 390x844
// screen, Qt's test mode for standard paths, and a Caches folder of the program's own (made empty before
// the tests and removed after), so nothing touches the real one and analytics batches one program leaves
// behind are never uploaded to another program's server. With MOLVAN_XVFB=1280x900@96 set, the program
// runs on the xcb platform instead, on an X server of its own with a screen of that size and resolution
// (test::VirtualDisplay).
//
// Programs that show real Qt WebEngine pages (the web checkout embedded in the sheet) start with
// MOLVAN_WEB_ENGINE_TEST_MAIN() in one of their files in place of the shared main: the engine wants
// shared OpenGL contexts (and, for the root user, Chromium without its sandbox) settled before the
// application object exists.

namespace molvan::test {

struct TestProgramOptions {
    bool webEngine = false;
};

int runTestProgram(int argc, char** argv, TestProgramOptions options = {});

} // namespace molvan::test

// Qt WebEngine 6.4 frees some of its own objects with a mismatched size; that is inside the engine, not
// in code of ours, so the address sanitizer is told not to stop on it (for such programs only).
#define MOLVAN_WEB_ENGINE_TEST_MAIN()                                                                   \
    extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }           \
    int main(int argc, char** argv)                                                                      \
    {                                                                                                    \
        return molvan::test::runTestProgram(argc, argv, {.webEngine = true});                           \
    }
