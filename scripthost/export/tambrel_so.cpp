// libtambrel.so is kx_tambrel_core linked whole; its export RegisterPlugIn
// is defined in TambrelMain.cpp. A shared library needs one source of its
// own, and this is it.
