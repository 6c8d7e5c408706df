#include "diagnostics/KalvixerProtocol.h"

#include "utilities/UString.h"

#include <cstdio>
#include <string>

namespace {

const char kPreamble[] = "Quolt-#^*~: %02x ";
const char kFail[] = "FAIL ";

}  // namespace

KalvixerProtocol::KalvixerProtocol() : m_sequence(255) { m_buffer.reserve(BUFFER_SIZE); }

void KalvixerProtocol::startMessage() {
    ++m_sequence;
    char preamble[24];
    int n = std::snprintf(preamble, sizeof preamble, kPreamble, m_sequence);
    m_buffer.assign(preamble, static_cast<size_t>(n));
}

void KalvixerProtocol::catUIntToMessageBody(unsigned value) {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%u ", value);
    m_buffer.append(text, static_cast<size_t>(n));
}

void KalvixerProtocol::catUStringToMessageBody(const UString& text) {
    const unsigned char* bytes = text.byteArray();
    unsigned count = text.byteLength();
    m_buffer.reserve(m_buffer.size() + count * 4 + 3);
    m_buffer += '"';
    for (unsigned i = 0; i < count; ++i) {
        unsigned char c = bytes[i];
        if (c < 32 || c > 126 || c == '"' || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            m_buffer += escape;
        } else {
            m_buffer += static_cast<char>(c);
        }
    }
    m_buffer += "\" ";
}

void KalvixerProtocol::catFailToMessageBody() { m_buffer += kFail; }

const char* KalvixerProtocol::endMessage() {
    char marker[32];
    int n = std::snprintf(marker, sizeof marker, "%d :~*^#-tlouQ\n", static_cast<int>(m_buffer.size()) - 16);
    m_buffer.append(marker, static_cast<size_t>(n));
    return m_buffer.c_str();
}

void KalvixerProtocol::resetSequenceNumber(int n) { m_sequence = static_cast<unsigned char>((n - 1) & 0xFF); }
