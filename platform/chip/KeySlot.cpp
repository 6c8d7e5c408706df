/*
 * Runs AES-128 in place over transport packets and whole buffers, with keys kept per entry.
 * configAlgorithm and loadClearKey prepare the slot; processPacket and processBuffer then check
 * that the needed key is loaded and hand the bytes to run. Both hold m_mutex across that call,
 * since run reuses one cipher context and reads keys that another thread may change.
 * invalidateKeys clears the loaded flags, after which both refuse to work until a key is loaded
 * again.
 */
#include "platform/chip/KeySlot.h"

#include "platform/chip/ChipResult.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

const unsigned kPacketSize = 188;
const size_t kBlock = 16;

const EVP_CIPHER* cipherOf(int algorithm) {
    switch (algorithm) {
    case KeySlot::ALGORITHM_AES128_ECB: return EVP_aes_128_ecb();
    case KeySlot::ALGORITHM_AES128_CBC: return EVP_aes_128_cbc();
    case KeySlot::ALGORITHM_AES128_CTR: return EVP_aes_128_ctr();
    default: return nullptr;
    }
}

// Where the payload of a packet starts; 0 when it has none.
unsigned payloadOffset(const uint8_t* packet) {
    // Bit 0 of the adaptation field control says that a payload follows, bit 1 that an adaptation
    // field comes before it.
    unsigned control = (packet[3] >> 4) & 3;
    if ((control & 1) == 0) return 0;
    unsigned offset = 4;
    // Four header bytes, the length byte and the field itself: a length of 7 puts the payload at
    // 12, leaving 176 bytes.
    if (control & 2) offset = 5 + packet[4];
    return offset < kPacketSize ? offset : 0;
}

}  // namespace

void KeySlot::getDefaultSettings(Settings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->engine = ENGINE_TRANSPORT;
}

void KeySlot::getDefaultAlgorithmSettings(AlgorithmSettings* settings) {
    std::memset(settings, 0, sizeof *settings);
    settings->algorithm = ALGORITHM_AES128_ECB;
    settings->operation = OPERATION_DECRYPT;
    settings->termination = TERMINATION_CLEAR;
}

KeySlot::KeySlot(const Settings& settings)
    : m_engine(settings.engine), m_context(EVP_CIPHER_CTX_new()), m_packets(0), m_bytes(0) {
    getDefaultAlgorithmSettings(&m_algorithm);
    std::memset(m_keys, 0, sizeof m_keys);
    std::memset(m_ivs, 0, sizeof m_ivs);
    std::memset(m_keyLoaded, 0, sizeof m_keyLoaded);
    std::memset(m_ivLoaded, 0, sizeof m_ivLoaded);
}

KeySlot::~KeySlot() {
    // Key bytes do not outlive the slot.
    OPENSSL_cleanse(m_keys, sizeof m_keys);
    EVP_CIPHER_CTX_free(m_context);
}

int KeySlot::configAlgorithm(const AlgorithmSettings& settings) {
    // Checked before anything is stored, so a refused call leaves the former algorithm in use.
    if (cipherOf(settings.algorithm) == nullptr || settings.termination != TERMINATION_CLEAR) return CHIP_ERROR_NOT_SUPPORTED;
    if (settings.operation != OPERATION_DECRYPT && settings.operation != OPERATION_ENCRYPT) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_algorithm = settings;
    return CHIP_OK;
}

int KeySlot::loadClearKey(int entry, int form, const uint8_t* bytes, unsigned size) {
    if (entry < 0 || entry >= ENTRIES || (form != FORM_KEY && form != FORM_IV) || bytes == nullptr || size != KEY_BYTES) {
        return CHIP_ERROR_BAD_ARGUMENT;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (form == FORM_KEY) {
        std::memcpy(m_keys[entry], bytes, KEY_BYTES);
        m_keyLoaded[entry] = true;
    } else {
        std::memcpy(m_ivs[entry], bytes, KEY_BYTES);
        m_ivLoaded[entry] = true;
    }
    return CHIP_OK;
}

void KeySlot::invalidateKeys() {
    std::lock_guard<std::mutex> lock(m_mutex);
    OPENSSL_cleanse(m_keys, sizeof m_keys);
    std::memset(m_ivs, 0, sizeof m_ivs);
    std::memset(m_keyLoaded, 0, sizeof m_keyLoaded);
    std::memset(m_ivLoaded, 0, sizeof m_ivLoaded);
}

KeySlot::Status KeySlot::status() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Status status;
    status.engine = m_engine;
    status.algorithm = m_algorithm.algorithm;
    status.operation = m_algorithm.operation;
    for (unsigned i = 0; i < ENTRIES; ++i) {
        status.keyLoaded[i] = m_keyLoaded[i];
        status.ivLoaded[i] = m_ivLoaded[i];
    }
    status.packetsProcessed = m_packets;
    status.bytesProcessed = m_bytes;
    return status;
}

bool KeySlot::run(int entry, uint8_t* data, size_t size) {
    const EVP_CIPHER* cipher = cipherOf(m_algorithm.algorithm);
    size_t length = size;
    // ECB and CBC leave the bytes after the last whole block clear; CTR covers them.
    if (m_algorithm.algorithm != ALGORITHM_AES128_CTR) length -= size % kBlock;
    // Less than one block counts as success, so processPacket still rewrites the control of such a
    // packet.
    if (length == 0) return true;
    int encrypt = m_algorithm.operation == OPERATION_ENCRYPT ? 1 : 0;
    const uint8_t* iv = m_algorithm.algorithm == ALGORITHM_AES128_ECB ? nullptr : m_ivs[entry];
    // Setting the key and IV again on each call restarts the chaining, so no packet depends on the
    // one before.
    if (EVP_CipherInit_ex(m_context, cipher, nullptr, m_keys[entry], iv, encrypt) != 1) return false;
    // With padding on, decryption would hold back the last block and the length test below would
    // fail.
    EVP_CIPHER_CTX_set_padding(m_context, 0);
    int written = 0;
    // In place: the cipher writes each block after reading it.
    if (EVP_CipherUpdate(m_context, data, &written, data, static_cast<int>(length)) != 1) return false;
    return static_cast<size_t>(written) == length;
}

bool KeySlot::processPacket(uint8_t* packet) {
    unsigned control = packet[3] >> 6;
    std::lock_guard<std::mutex> lock(m_mutex);
    int entry;
    if (m_algorithm.operation == OPERATION_DECRYPT) {
        if (control < 2) return false;
        entry = control == 2 ? ENTRY_EVEN : ENTRY_ODD;
    } else {
        if (control != 0) return false;
        entry = ENTRY_EVEN;
    }
    if (!m_keyLoaded[entry]) return false;
    unsigned offset = payloadOffset(packet);
    if (offset != 0 && !run(entry, packet + offset, kPacketSize - offset)) return false;
    // The low six bits keep the adaptation field control and the continuity counter: decrypting
    // turns 0x97 into 0x17, encrypting 0x17 into 0x97. A packet without payload is marked and
    // counted too.
    packet[3] = static_cast<uint8_t>((packet[3] & 0x3F) | (m_algorithm.operation == OPERATION_DECRYPT ? 0x00 : 0x80));
    ++m_packets;
    return true;
}

int KeySlot::processBuffer(uint8_t* data, size_t size) {
    if (data == nullptr && size != 0) return CHIP_ERROR_BAD_ARGUMENT;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_keyLoaded[ENTRY_EVEN]) return CHIP_ERROR_NOT_AVAILABLE;
    if (!run(ENTRY_EVEN, data, size)) return CHIP_ERROR_BAD_ARGUMENT;
    // Counts the clear tail too: 100 bytes in ECB add 100, though 96 are transformed.
    m_bytes += size;
    return CHIP_OK;
}
