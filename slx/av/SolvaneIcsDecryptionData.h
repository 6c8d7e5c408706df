// SolvaneIcsDecryptionData: the MHEG client's own copy of the keys of an encrypted
// interaction-channel stream that the engine's stream player plays: the encrypted PIDs and three
// key blocks (the initialisation vector, the odd key, the even key, in that order). The video and
// audio starts and the DVB subtitle decoder start read it when they start, after the keys are set,
// and open a descrambler channel for a PID in the list.
//
// copy takes the engine's record part by part (PIDs, initialisation vector, odd key, even key),
// stopping at the first part that fails (no PIDs, an empty or missing key): the data is valid only
// when all four parts were copied, and the parts copied before a failure stay. clear empties it.
#ifndef SLX_AV_SOLVANEICSDECRYPTIONDATA_H
#define SLX_AV_SOLVANEICSDECRYPTIONDATA_H

#include "slx/core/DIRU_IcsDecryptionData.h"

#include <vector>

class SolvaneIcsDecryptionData {
public:
    typedef std::vector<unsigned char> KeyBlock;
    enum KeyPart { INITIALISATION_VECTOR = 0, ODD_KEY = 1, EVEN_KEY = 2 };

    // False (and not valid) for a null record or when a part fails.
    bool copy(const DIRU_IcsDecryptionData* data) {
        m_valid = data != nullptr && copyPids(data->pids, data->pidCount) && copyKey(keys[INITIALISATION_VECTOR], data->iv) &&
                  copyKey(keys[ODD_KEY], data->oddKey) && copyKey(keys[EVEN_KEY], data->evenKey);
        return m_valid;
    }

    void clear() {
        m_valid = false;
        encryptedPids.clear();
        for (KeyBlock& key : keys) key.clear();
    }

    bool isValid() const { return m_valid; }

    // Whether the PID is in the list (false for an empty one).
    bool isPidEncrypted(int pid) const {
        for (int encrypted : encryptedPids) {
            if (encrypted == pid) return true;
        }
        return false;
    }

    std::vector<int> encryptedPids;
    KeyBlock keys[3];

private:
    // What was held goes first; a null array or a count of 0 fails with nothing held.
    bool copyPids(const int* pids, int count) {
        encryptedPids.clear();
        if (pids == nullptr || count <= 0) return false;
        encryptedPids.assign(pids, pids + count);
        return true;
    }
    static bool copyKey(KeyBlock& block, const DIRU_IcsDecryptionKey& key) {
        block.clear();
        if (key.length == 0 || key.data == nullptr) return false;
        block.assign(key.data, key.data + key.length);
        return true;
    }

    bool m_valid = false;
};

#endif
