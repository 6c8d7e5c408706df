// SolvaneIcsDecryptionData: the decryption data of an encrypted interaction-channel stream that the
// MHEG engine plays: the encrypted PIDs and three key blocks, copied from the engine's record.
// A plain record.
#ifndef SLX_AV_SOLVANEICSDECRYPTIONDATA_H
#define SLX_AV_SOLVANEICSDECRYPTIONDATA_H

#include <vector>

class SolvaneIcsDecryptionData {
public:
    typedef std::vector<unsigned char> KeyBlock;

    bool isPidEncrypted(int pid) const {
        for (int encrypted : encryptedPids) {
            if (encrypted == pid) return true;
        }
        return false;
    }

    std::vector<int> encryptedPids;
    KeyBlock keys[3];
};

#endif
