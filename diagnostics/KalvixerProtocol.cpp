#include "diagnostics/KalvixerProtocol.h"

#include "utilities/UString.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char kPreamble[] = "Quolt-#^*~: %02x ";
const size_t kPreambleLength = 15;
const char kFail[] = "FAIL ";
// The longest end marker: a four-digit length, the blank, the marker and the line feed, and the
// terminating zero.
const size_t kEndRoom = 4 + 1 + 11 + 1 + 1;

}  // namespace

KalvixerProtocol::KalvixerProtocol() : m_sequence(255), m_length(0), m_cut(false) { m_buffer[0] = '\0'; }

void KalvixerProtocol::startMessage() {
    ++m_sequence;
    std::snprintf(m_buffer, sizeof m_buffer, kPreamble, m_sequence);
    m_length = kPreambleLength;
    m_cut = false;
}

void KalvixerProtocol::append(const char* text, size_t length) {
    if (m_cut) return;
    if (m_length + length + kEndRoom > sizeof m_buffer) {
        m_cut = true;
        return;
    }
    std::memcpy(m_buffer + m_length, text, length);
    m_length += length;
    m_buffer[m_length] = '\0';
}

void KalvixerProtocol::catUIntToMessageBody(unsigned value) {
    char text[16];
    int n = std::snprintf(text, sizeof text, "%u ", value);
    append(text, static_cast<size_t>(n));
}

void KalvixerProtocol::catUStringToMessageBody(const UString& text) {
    // Each byte takes at most four characters; the quotes and the blank three more.
    const unsigned char* bytes = text.byteArray();
    unsigned count = text.byteLength();
    std::string quoted;
    quoted.reserve(count * 4 + 3);
    quoted += '"';
    for (unsigned i = 0; i < count; ++i) {
        unsigned char c = bytes[i];
        if (c < 32 || c > 126 || c == '"' || c == '\\') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    quoted += "\" ";
    append(quoted.data(), quoted.size());
}

void KalvixerProtocol::catFailToMessageBody() { append(kFail, sizeof kFail - 1); }

const char* KalvixerProtocol::endMessage() {
    if (m_cut) {
        m_length = kPreambleLength;
        m_cut = false;
        append(kFail, sizeof kFail - 1);
    }
    int bodyLength = static_cast<int>(m_length) - 16;
    std::snprintf(m_buffer + m_length, sizeof m_buffer - m_length, "%d :~*^#-tlouQ\n", bodyLength);
    return m_buffer;
}

void KalvixerProtocol::resetSequenceNumber(int n) { m_sequence = static_cast<unsigned char>((n - 1) & 0xFF); }
