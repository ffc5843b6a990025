// Takes the place of the capture library. It captures nothing, and when it is unloaded it tells what of the library's
// shut-down has happened before: whether the Brenta library is still mapped, and whether the trace file of the first
// connection, in the current folder, has its closing line yet.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool mentions(const char* file, const char* text) {
  std::stringstream content;
  content << std::ifstream{file}.rdbuf();
  return content.str().find(text) != std::string::npos;
}

// Runs when the library is unmapped, or, if it never is, after everything else at the end of the process.
__attribute__((destructor)) void tellWhatHasHappened() {
  std::fprintf(stderr, "capture library freed; Brenta library %s; trace file %s\n",
               mentions("/proc/self/maps", "libBrenta.so") ? "loaded" : "freed",
               mentions("TRACE_S7_0.TXT", "Ende der Protokollierung") ? "closed" : "open");
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* pcap_open_live(const char* /*device*/, int /*snapshotLength*/,
                                                            int /*promiscuous*/, int /*milliseconds*/, char* error) {
  error[0] = '\0';
  return nullptr;
}
__attribute__((visibility("default"))) int pcap_setnonblock(void* /*handle*/, int /*on*/, char* /*error*/) {
  return -1;
}
__attribute__((visibility("default"))) int pcap_sendpacket(void* /*handle*/, const unsigned char* /*frame*/,
                                                           int /*length*/) {
  return -1;
}
__attribute__((visibility("default"))) int pcap_next_ex(void* /*handle*/, const void** /*header*/,
                                                        const unsigned char** /*frame*/) {
  return -1;
}
__attribute__((visibility("default"))) void pcap_close(void* /*handle*/) {}
__attribute__((visibility("default"))) int pcap_findalldevs(void** first, char* /*error*/) {
  *first = nullptr;
  return 0;
}
__attribute__((visibility("default"))) void pcap_freealldevs(void* /*first*/) {}

}  // extern "C"
