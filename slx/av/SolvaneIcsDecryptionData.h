// SolvaneIcsDecryptionData: the decryption data of an encrypted interaction-channel stream that the
// MHEG engine plays: the encrypted PIDs and three key blocks (the initialisation vector, the odd
// key and the even key, in that order), a private copy of the engine's record, so that the video,
// audio and subtitle decoders can set up descrambling when they start. The MHEG client holds one;
// it is valid only when every part of the engine's record was copied, and cleared when the media
// player stops.
#ifndef SLX_AV_SOLVANEICSDECRYPTIONDATA_H
#define SLX_AV_SOLVANEICSDECRYPTIONDATA_H

#include <cstdint>
#include <vector>

// The engine's record, which it owns: the host copies what it keeps.
struct DIRU_IcsDecryptionKey {
    uint32_t length;  // bytes
    const unsigned char* data;
};

struct DIRU_IcsDecryptionData {
    const int* pids;
    int numberOfPids;
    DIRU_IcsDecryptionKey iv;
    DIRU_IcsDecryptionKey oddKey;
    DIRU_IcsDecryptionKey evenKey;
};

class SolvaneIcsDecryptionData {
public:
    typedef std::vector<unsigned char> KeyBlock;
    enum KeyIndex { IV = 0, ODD_KEY = 1, EVEN_KEY = 2 };

    // Not valid, no PIDs, empty keys.
    SolvaneIcsDecryptionData() : m_valid(false) {}

    // Copies the PIDs, then the initialisation vector, the odd key and the even key, stopping at
    // the first part that cannot be copied (the parts before it stay copied); valid only when all
    // four were. A part cannot be copied when it is null or empty. False without a record.
    bool copy(const DIRU_IcsDecryptionData* data) {
        m_valid = data != nullptr && copyPids(data->pids, data->numberOfPids) && copyKey(data->iv, keys[IV]) &&
                  copyKey(data->oddKey, keys[ODD_KEY]) && copyKey(data->evenKey, keys[EVEN_KEY]);
        return m_valid;
    }
    // Not valid; the PIDs and keys are forgotten.
    void clear() {
        m_valid = false;
        encryptedPids.clear();
        for (KeyBlock& key : keys) key.clear();
    }
    bool isValid() const { return m_valid; }

    // Whether the PID is among the encrypted ones (false with none).
    bool isPidEncrypted(int pid) const {
        for (int encrypted : encryptedPids) {
            if (encrypted == pid) return true;
        }
        return false;
    }

    std::vector<int> encryptedPids;
    KeyBlock keys[3];

private:
    bool copyPids(const int* pids, int count) {
        encryptedPids.clear();
        if (pids == nullptr || count <= 0) return false;
        encryptedPids.assign(pids, pids + count);
        return true;
    }
    static bool copyKey(const DIRU_IcsDecryptionKey& key, KeyBlock& out) {
        out.clear();
        if (key.length == 0 || key.data == nullptr) return false;
        out.assign(key.data, key.data + key.length);
        return true;
    }

    bool m_valid;
};

#endif
