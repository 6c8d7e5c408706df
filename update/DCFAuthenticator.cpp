/*
 * Checks a control file's signatures one by one until the expected authorities have all signed,
 * and gives up at the first signature that no candidate key verifies. A signature states only a
 * position within its authority's keys, so each authority group yields one candidate key number,
 * worked out from a table built on first use. As the groups are all open to each signature, the
 * authorities may sign in any order.
 */
#include "update/DCFAuthenticator.h"

#include "update/DCF.h"
#include "update/KeyOwners.h"
#include "update/SeaInterface.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("OAD", false);

}  // namespace

// Entry g of the table holds the first key number of the g-th run of keys of one authority.
void DCFAuthenticator::buildKeyGroups(unsigned expected) {
    // A group for which no run of keys is found keeps 1, which leaves a signature's key number
    // unchanged.
    m_keyGroups.assign(expected, 1);
    if (expected == 1) return;
    size_t next = 0;
    bool first = true;
    uint32_t previous = 0;
    for (unsigned k = 1; k <= 255 && next < m_keyGroups.size(); ++k) {
        quolt::CountedPointer<SeaInterface::Key> key = SeaInterface::key(static_cast<unsigned char>(k));
        if (key.isNull()) break;
        // With keys 1 to 3 of one authority, 4 to 6 of another and two expected, the table becomes
        // 1, 4. A signature's key number 2 then gives the candidates 2 and 5.
        if (first || key->authority() != previous) m_keyGroups[next++] = static_cast<unsigned char>(k);
        first = false;
        previous = key->authority();
    }
}

unsigned char DCFAuthenticator::getKeyNumber(unsigned char keyNo, unsigned char group) {
    if (m_keyGroups.empty()) {
        KeyOwners owners;
        buildKeyGroups(owners.expected());
    }
    unsigned entry = group < m_keyGroups.size() ? m_keyGroups[group] : 1;
    return static_cast<unsigned char>((keyNo + entry - 1) % 256);
}

int DCFAuthenticator::authenticate(const DCF& dcf) {
    KeyOwners owners;
    for (int i = 0; !owners.allFound(); ++i) {
        DCF::Signature signature = dcf.signature(i);
        if (signature.isNull()) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("signature %d missing\n", i));
            return SIGNATURES_MISSING;
        }
        bool keyMissing = false;
        bool verified = false;
        for (unsigned g = 0; g < owners.expected() && !verified; ++g) {
            quolt::CountedPointer<SeaInterface::Key> key = SeaInterface::key(getKeyNumber(signature.keyNo(), static_cast<unsigned char>(g)));
            if (key.isNull() || !key->valid()) {
                keyMissing = true;
                continue;
            }
            // An authority counts once, so a second signature of its own cannot stand in for
            // another authority's.
            if (owners.ownerIdFound(key->authority())) continue;
            if (SeaInterface::checkSignature(key->body(), key->length(), signature.signatureBody(),
                                             signature.signatureLength(), dcf.body(), dcf.textLength()) == 1) {
                SeaInterface::invalidatePreceedingKeys(key->number());
                owners.markOwnerIdAsFound(key->authority());
                verified = true;
            }
        }
        if (!verified) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("signature %d verified against no key\n", i));
            return keyMissing ? KEY_MISSING : SIGNATURE_BAD;
        }
    }
    return AUTHENTICATED;
}
