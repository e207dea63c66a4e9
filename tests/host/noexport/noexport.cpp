// A shared library without RegisterPlugIn: kxhost must refuse it cleanly.
extern "C" __attribute__((visibility("default"))) int NotAPlugIn() { return 1; }
