#include "ivra/SolvaneSystemMonitor.h"

#include "slx/av/AnyTestRenderer.h"

#include <cstring>

namespace {

// The trigger: the digits 3 1 4 1 5 9 2 6 5 3 5 (key ids 512 + digit), each kept as one byte of
// key id plus kKeyOffset; and the service name prefix "QUOLT-TEST", kept with every byte XORed
// with kNameMask, so that neither shows in the program as it is typed.
const int kKeyOffset = 0x37;
const unsigned char kSequence[SolvaneSystemMonitor::SEQUENCE_LENGTH] = {
    (515 + kKeyOffset) & 0xFF, (513 + kKeyOffset) & 0xFF, (516 + kKeyOffset) & 0xFF, (513 + kKeyOffset) & 0xFF,
    (517 + kKeyOffset) & 0xFF, (521 + kKeyOffset) & 0xFF, (514 + kKeyOffset) & 0xFF, (518 + kKeyOffset) & 0xFF,
    (517 + kKeyOffset) & 0xFF, (515 + kKeyOffset) & 0xFF, (517 + kKeyOffset) & 0xFF};
const unsigned char kNameMask = 0x5A;
const unsigned char kPrefix[SolvaneSystemMonitor::PREFIX_LENGTH] = {
    'Q' ^ kNameMask, 'U' ^ kNameMask, 'O' ^ kNameMask, 'L' ^ kNameMask, 'T' ^ kNameMask,
    '-' ^ kNameMask, 'T' ^ kNameMask, 'E' ^ kNameMask, 'S' ^ kNameMask, 'T' ^ kNameMask};

}  // namespace

bool SolvaneSystemMonitor::handleKeypress(ZAZ_keypressId key) {
    int n = m_filled;
    m_keys[n] = static_cast<unsigned char>((static_cast<int>(key) + kKeyOffset) & 0xFF);
    m_filled = n + 1;
    if (std::memcmp(m_keys, kSequence, static_cast<size_t>(n + 1)) != 0) {
        m_filled = 0;
        return false;
    }
    if (m_filled != SEQUENCE_LENGTH) return false;
    m_renderer.testRender();
    m_filled = SEQUENCE_LENGTH - 1;
    return true;
}

void SolvaneSystemMonitor::servicesFound(const char* const* rawNames, const unsigned* lengths, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (lengths[i] < PREFIX_LENGTH) continue;
        bool match = true;
        for (unsigned j = 0; j < PREFIX_LENGTH && match; ++j) {
            match = (static_cast<unsigned char>(rawNames[i][j]) ^ kNameMask) == kPrefix[j];
        }
        if (match) {
            m_renderer.testRender();
            return;
        }
    }
}

void SolvaneSystemMonitor::execute() { m_renderer.testRender(); }

ZAZ_keypressId SolvaneSystemMonitor::sequenceKey(unsigned index) {
    int stored = kSequence[index % SEQUENCE_LENGTH];
    // Every key of the sequence is a digit key, 512 to 521.
    int key = ((stored - kKeyOffset) & 0xFF) + 512;
    return static_cast<ZAZ_keypressId>(key);
}

void SolvaneSystemMonitor::prefix(char (&text)[PREFIX_LENGTH + 1]) {
    for (unsigned j = 0; j < PREFIX_LENGTH; ++j) text[j] = static_cast<char>(kPrefix[j] ^ kNameMask);
    text[PREFIX_LENGTH] = '\0';
}
