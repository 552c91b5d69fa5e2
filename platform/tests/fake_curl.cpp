// A stand-in libcurl that offers the first function the loader asks for and lacks the rest, as a
// libcurl older than the program needs does.

extern "C" void curl_easy_cleanup(void*) { }
