/*
 * Loads the input as one certificate and hashes the sizes of what can be read from it, aborting
 * when the engine breaks a rule.
 */
#include "tests/fuzz/FuzzTargets.h"

#include "crypto_src/x509/X509Engine.h"

#include <cstdlib>

unsigned fuzzX509(const uint8_t* data, size_t size) {
    X509Engine engine;
    // At most 1 MiB is read, so the narrowing to unsigned loses nothing.
    unsigned length = size > 0x100000u ? 0x100000u : static_cast<unsigned>(size);
    if (!engine.load(data, length)) {
        // A failed load must leave the engine empty: not loaded, no issuer, no serial number
        // bytes.
        if (engine.loaded() || engine.issuer() != nullptr || engine.serialNumber().size() != 0) std::abort();
        return 0;
    }
    unsigned h = engine.serialNumber().size();
    const TBSCertificate& tbs = engine.certificate()->tbsCertificate;
    // The TBS encoding lies inside the certificate.
    if (tbs.position < 0 || tbs.length <= 0 || unsigned(tbs.position + tbs.length) > length) std::abort();
    AttributeTypeAndValue entry;
    for (int i = 0; engine.subject()->getTypeAndValue(i, entry); ++i) h = h * 31u + unsigned(entry.value.text.size());
    h = h * 31u + (engine.subject()->compare(*engine.issuer()) ? 1u : 0u);
    SecureStorageArrayRazidud_uint8 modulus, exponent;
    if (engine.publicKey(modulus, exponent)) h = h * 31u + modulus.length() + exponent.length();
    return h;
}
