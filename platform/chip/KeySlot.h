// KeySlot: one key slot of the chip's security block, holding the keys of one cipher. A slot of
// the transport engine descrambles the packets of the PID channels added to it on their way into
// the demux; a slot of the memory-to-memory engine transforms buffers that a DMA transfer hands
// it (recordings on their way to disk, playbacks on their way back). AES-128 runs in OpenSSL.
//
// Chip algorithms (this chip's numbering), on the payload of a transport packet:
//   0  AES-128 ECB: each whole 16-byte block by itself; the bytes after the last whole block stay
//      clear (clear termination).
//   2  AES-128 CBC: the whole blocks chained from the IV of the key's entry, afresh in every
//      packet; the bytes after the last whole block stay clear.
//   5  AES-128 CTR: the whole payload with the IV of the key's entry as the first counter block,
//      afresh in every packet.
// A packet's transport scrambling control picks the entry: 2 ("10") the even (first) key, 3
// ("11") the odd (second) key; other packets pass untouched. A descrambled packet's control
// becomes 0 (clear). An encrypting transport slot scrambles clear packets with the even key and
// marks them 2. A packet whose entry has no key passes untouched.
//
// Memory-to-memory: the same algorithms over a whole buffer, the even entry's key and IV, the
// chaining of CBC and CTR restarting at each transfer; the bytes after the last whole block stay
// clear for ECB and CBC.
//
// Thread use: the demux calls processPacket under its input's lock; the slot's own lock is taken
// after it. Settings and keys may change from any thread.
#ifndef PLATFORM_CHIP_KEYSLOT_H
#define PLATFORM_CHIP_KEYSLOT_H

#include <cstddef>
#include <cstdint>
#include <mutex>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

class KeySlot {
public:
    enum Engine { ENGINE_TRANSPORT = 0, ENGINE_MEMORY = 1 };
    enum Algorithm { ALGORITHM_AES128_ECB = 0, ALGORITHM_AES128_CBC = 2, ALGORITHM_AES128_CTR = 5 };
    enum Operation { OPERATION_DECRYPT = 0, OPERATION_ENCRYPT = 1 };
    enum Termination { TERMINATION_CLEAR = 0 };
    enum Entry { ENTRY_EVEN = 0, ENTRY_ODD = 1 };
    enum Form { FORM_KEY = 0, FORM_IV = 1 };
    enum { KEY_BYTES = 16, ENTRIES = 2 };

    struct Settings {
        int engine;  // Engine
    };

    struct AlgorithmSettings {
        int algorithm;    // Algorithm
        int operation;    // Operation
        int termination;  // Termination
    };

    struct Status {
        int engine;
        int algorithm;
        int operation;
        bool keyLoaded[ENTRIES];
        bool ivLoaded[ENTRIES];
        uint64_t packetsProcessed;  // packets whose payload the slot changed
        uint64_t bytesProcessed;    // bytes of memory-to-memory transfers
    };

    static void getDefaultSettings(Settings* settings);
    // AES-128 ECB, decrypt, clear termination.
    static void getDefaultAlgorithmSettings(AlgorithmSettings* settings);

    explicit KeySlot(const Settings& settings);
    ~KeySlot();

    int engine() const { return m_engine; }

    // CHIP_ERROR_NOT_SUPPORTED for another algorithm or termination, CHIP_ERROR_BAD_ARGUMENT for
    // another operation. The keys stay.
    int configAlgorithm(const AlgorithmSettings& settings);
    // Loads a key or IV of 16 bytes into an entry; CHIP_ERROR_BAD_ARGUMENT for another size, entry
    // or form.
    int loadClearKey(int entry, int form, const uint8_t* bytes, unsigned size);
    // Forgets the keys and IVs.
    void invalidateKeys();
    Status status() const;

    // A transport packet in place (see above); false when it was left as it was.
    bool processPacket(uint8_t* packet);
    // A memory-to-memory transfer in place; CHIP_ERROR_NOT_AVAILABLE without an even key.
    int processBuffer(uint8_t* data, size_t size);

private:
    KeySlot(const KeySlot&) = delete;
    KeySlot& operator=(const KeySlot&) = delete;

    // Runs the configured cipher over data with the entry's key (m_mutex held); false on a
    // cipher failure.
    bool run(int entry, uint8_t* data, size_t size);

    const int m_engine;
    mutable std::mutex m_mutex;  // guards the fields below
    AlgorithmSettings m_algorithm;
    uint8_t m_keys[ENTRIES][KEY_BYTES];
    uint8_t m_ivs[ENTRIES][KEY_BYTES];
    bool m_keyLoaded[ENTRIES];
    bool m_ivLoaded[ENTRIES];
    EVP_CIPHER_CTX* m_context;
    uint64_t m_packets;
    uint64_t m_bytes;
};

#endif
