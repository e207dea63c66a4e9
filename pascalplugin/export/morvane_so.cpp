// libmorvane.so is kx_morvane_core linked whole; its export RegisterPlugIn
// is defined in morvaneImpl.cpp. A shared library needs one source of its
// own, and this is it.
