// DCFAuthenticator: decides whether a download control file carries good signatures, over its
// text, from every key authority the receiver expects. Trace module "OAD".
//
// Result codes (passed on as download errors): 0 authenticated; 4 a signature verified against
// none of its candidate keys and one of them was missing or invalid; 5 a signature verified
// against none of its candidate keys, all present and valid; 6 the signatures ran out before
// every expected authority had signed.
#ifndef UPDATE_DCFAUTHENTICATOR_H
#define UPDATE_DCFAUTHENTICATOR_H

#include <vector>

class DCF;

class DCFAuthenticator {
public:
    enum { AUTHENTICATED = 0, KEY_MISSING = 4, SIGNATURE_BAD = 5, SIGNATURES_MISSING = 6 };

    int authenticate(const DCF& dcf);
    // The key number to try for a signature's key number in authority group g: the signature's
    // number counts from 1 within the run of keys of its group's authority.
    unsigned char getKeyNumber(unsigned char keyNo, unsigned char group);

private:
    void buildKeyGroups(unsigned expected);

    std::vector<unsigned char> m_keyGroups;
};

#endif
