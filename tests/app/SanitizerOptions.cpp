// Mesa's drivers, which the window tests load, use dynamic TLS that the leak checker's thread
// scan sometimes reads as a garbage range and crashes on at exit ("Tracer caught signal 11"
// after every test passed). Not tracking dynamic TLS keeps the leak check itself.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
