// mhegdump FILE...: each MHEG-5 file (an application, outer tag [0], or a scene, [1]) decoded
// and printed canonically; a file that does not decode prints "status: N" and makes the exit
// status 1.
#include "mheg/asn1/MhegAsn1Decoders.h"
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
    bool application = !bytes.empty() && bytes[0] == 0xA0;
    ASN1CTXT* ctx = createAsnContext(application ? kApplicationFileTag : kSceneFileTag, bytes.data(), int(bytes.size()));
    if (!ctx) {
      std::printf("status: no context\n");
      result = 1;
      continue;
    }
    std::string text;
    int status;
    if (application) {
      ApplicationClass a{};
      status = asn1D_ApplicationClass(ctx, &a, ASN1EXPL, 0);
      if (status == ASN_OK) text = mhegDump(a);
    } else {
      SceneClass s{};
      status = asn1D_SceneClass(ctx, &s, ASN1EXPL, 0);
      if (status == ASN_OK) text = mhegDump(s);
    }
    if (status != ASN_OK) {
      std::printf("status: %d\n", status);
      result = 1;
    } else {
      std::fputs(text.c_str(), stdout);
    }
    deleteAsnContext(ctx);
  }
  return result;
}
