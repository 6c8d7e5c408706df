// DIRU_IcsDecryptionData: the keys of an encrypted interaction-channel stream as the MHEG engine
// hands them over: the encrypted PIDs, then the initialisation vector, the odd and the even key.
// The engine owns the record and its bytes; the host copies what it keeps.
#ifndef SLX_DIRU_ICSDECRYPTIONDATA_H
#define SLX_DIRU_ICSDECRYPTIONDATA_H

#include <cstdint>

struct DIRU_IcsDecryptionKey {
    uint32_t length;
    const unsigned char* data;
};

struct DIRU_IcsDecryptionData {
    const int* pids;
    int pidCount;
    DIRU_IcsDecryptionKey iv;
    DIRU_IcsDecryptionKey oddKey;
    DIRU_IcsDecryptionKey evenKey;
};

#endif
