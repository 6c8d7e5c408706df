// mhegdump FILE...: each MHEG-5 file (an application, outer tag [0], or a scene, [1]) decoded
// and printed canonically; a file that does not decode prints "status: N" (1: not an MHEG-5
// file) and makes the exit status 1.
#include "mheg/asn1/MhegAsn1Dump.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  int result = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "mhegdump: cannot read %s\n", argv[i]);
      result = 1;
      continue;
    }
    int status;
    std::string text = mhegDumpFile(bytes.data(), int(bytes.size()), &status);
    if (status != ASN_OK) {
      std::printf("status: %d\n", status);
      result = 1;
    } else {
      std::fputs(text.c_str(), stdout);
    }
  }
  return result;
}
