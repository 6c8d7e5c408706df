// Decodes test bytes with one decoder in a context of their own; the contexts are freed with the
// fixture.
#ifndef TESTS_MHEG_ASN1_DECODERSUPPORT_H
#define TESTS_MHEG_ASN1_DECODERSUPPORT_H

#include "mheg/asn1/MhegAsn1Decoders.h"
#include "tests/mheg/asn1/BerBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

class DecoderTest : public ::testing::Test {
 protected:
  ~DecoderTest() override {
    for (ASN1CTXT* c : contexts_) deleteAsnContext(c);
  }

  // Sets up a new context, reads the outer tag and length, then runs the decoder. If that first
  // step fails, the record is left untouched.
  template <class R>
  int decode(const berbytes::Bytes& bytes, R* record, int (*decoder)(ASN1CTXT*, R*, int, int)) {
    // The context reads from this copy, which has its own heap block so that growth of the vector
    // does not move it.
    buffers_.push_back(std::make_unique<berbytes::Bytes>(bytes));
    ASN1CTXT* c = new ASN1CTXT;
    rtInitContext(c);
    contexts_.push_back(c);
    last_ = c;
    ASN1TAG tag;
    int length;
    int status = xd_setp(c, buffers_.back()->data(), int(bytes.size()), &tag, &length);
    if (status != ASN_OK) return status;
    // Zeroing keeps values of an earlier decode into the same record from passing as new results.
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    status = decoder(c, record, ASN1EXPL, 0);
    if (status == ASN_OK) position_ = c->byteIndex;
    return status;
  }

  ASN1CTXT* last_ = nullptr;
  // Changes only on success, so a failed decode leaves the previous position.
  int position_ = -1;

 private:
  std::vector<std::unique_ptr<berbytes::Bytes>> buffers_;
  std::vector<ASN1CTXT*> contexts_;
};

// Uses the stored count, so zero octets inside the string are kept.
inline std::string text(const ASN1DynOctStr& s) {
  return s.data ? std::string(reinterpret_cast<const char*>(s.data), s.numocts) : std::string();
}

#endif
