#include "slx/core/SIText.h"

#include "slx/core/AnySITextEncodingHandler.h"
#include "slx/core/ISO8859.h"
#include "slx/core/SITextBuffer.h"
#include "utilities/QuoltTracer.h"
#include "utilities/SITable0ToUtf8.h"
#include "utilities/UTF8.h"

namespace {

QuoltTracer s_tracer("slx/sitext", false);

// Written at start-up and by the control task, read by every decoding thread.
unsigned s_defaultTable = 0;
AnySITextEncodingHandler* s_handler = nullptr;

// Private-use code points of the control codes in two-byte and UTF-8 text.
const unsigned PRIVATE_CONTROL_FIRST = 0xE080;
const unsigned PRIVATE_CONTROL_LAST = 0xE09F;
const unsigned PRIVATE_OFFSET = 0xE000;

// The ISO 8859 part a single-byte selector stands for.
unsigned iso8859PartOf(unsigned selector) {
    if (selector >= 0x01 && selector <= 0x07) return selector + 4;
    if (selector >= 0x09 && selector <= 0x0B) return selector + 4;
    return 9;
}

// The UTF-8 bytes of a text of ISO 8859 bytes: the exact length first, then the text.
SITextBuffer* convertIso8859(const unsigned char* bytes, unsigned n, unsigned part) {
    Unicode::ISO8859 table;
    if (!table.initialise(part)) return nullptr;
    unsigned size = 0;
    for (unsigned i = 0; i < n; ++i) size += UTF8::encodedLength(table.convertToUnicode(bytes[i]));
    SITextBuffer* out = SITextBuffer::create(size);
    if (out == nullptr) return nullptr;
    unsigned char* p = out->data();
    for (unsigned i = 0; i < n; ++i) UTF8::encodeUcs2(table.convertToUnicode(bytes[i]), p);
    out->setUsed(static_cast<unsigned>(p - out->data()));
    return out;
}

// Table 00 (ISO/IEC 6937 with the euro sign): three bytes reserved per input byte. Null with
// mapped false when a lead byte ends the text or a byte or pair has no mapping.
SITextBuffer* convertTable0(const unsigned char* bytes, unsigned n, bool& mapped) {
    mapped = true;
    SITextBuffer* out = SITextBuffer::create(3 * n);
    if (out == nullptr) return nullptr;
    unsigned char* p = out->data();
    for (unsigned i = 0; i < n; ++i) {
        unsigned char second = 0;
        if (isSITable0TwoByteLead(bytes[i])) {
            if (i + 1 >= n) {
                mapped = false;
                break;
            }
            second = bytes[i + 1];
        }
        if (UTF8::convertSITable0(bytes[i], second, p) == 0) {
            mapped = false;
            break;
        }
        if (isSITable0TwoByteLead(bytes[i])) ++i;
    }
    if (!mapped) {
        delete out;
        return nullptr;
    }
    out->setUsed(static_cast<unsigned>(p - out->data()));
    return out;
}

// Big-endian UCS-2 pairs: the exact UTF-8 length first, then the text.
SITextBuffer* convertUcs2(const unsigned char* bytes, unsigned n) {
    unsigned size = 0;
    for (unsigned i = 0; i + 1 < n; i += 2) {
        size += UTF8::encodedLength(static_cast<unsigned short>((bytes[i] << 8) | bytes[i + 1]));
    }
    SITextBuffer* out = SITextBuffer::create(size);
    if (out == nullptr) return nullptr;
    unsigned char* p = out->data();
    for (unsigned i = 0; i + 1 < n; i += 2) {
        UTF8::encodeUcs2(static_cast<unsigned short>((bytes[i] << 8) | bytes[i + 1]), p);
    }
    out->setUsed(static_cast<unsigned>(p - out->data()));
    return out;
}

SITextBuffer* copyBytes(const unsigned char* bytes, unsigned n) {
    SITextBuffer* out = SITextBuffer::create(n);
    if (out == nullptr) return nullptr;
    for (unsigned i = 0; i < n; ++i) out->append(bytes[i]);
    return out;
}

// Follows emphasis and keeps a character in the short name only while emphasis is on.
struct Names {
    SITextBuffer* out;
    bool shortName;
    bool emphasis;

    void keep(const unsigned char* bytes, unsigned n) {
        if (shortName && !emphasis) return;
        for (unsigned i = 0; i < n; ++i) out->append(bytes[i]);
    }
    void lineBreak(const unsigned char* bytes, unsigned n) {
        for (unsigned i = 0; i < n; ++i) out->append(bytes[i]);
    }
};

}  // namespace

SIText::SIText(const unsigned char* data, unsigned length)
    : m_selector(0),
      m_iso8859Part(0),
      m_text(nullptr),
      m_textLength(0),
      m_shortName(nullptr),
      m_longName(nullptr),
      m_shortDone(false),
      m_longDone(false) {
    if (data == nullptr || length == 0) return;
    if (data[0] >= 0x20 || data[0] == 0x00) {
        m_text = data;
        m_textLength = length;
        return;
    }
    m_selector = data[0];
    if (m_selector == ISO8859_THREE_BYTE) {
        if (length < 3) {
            m_selector = 0;
            return;
        }
        if (data[1] != 0 || data[2] == 0 || data[2] > 9) {
            m_selector = 0;
        } else {
            m_iso8859Part = data[2];
        }
        m_text = data + 3;
        m_textLength = length - 3;
        return;
    }
    if (m_selector == ENCODED) {
        if (s_handler == nullptr || length < 2) return;
        s_handler->decode(data[1], data + 2, length - 2, m_decoded);
        m_text = reinterpret_cast<const unsigned char*>(m_decoded.charArray());
        m_textLength = m_decoded.length();
        return;
    }
    m_text = data + 1;
    m_textLength = length - 1;
}

SIText::~SIText() {
    delete m_shortName;
    delete m_longName;
}

unsigned SIText::effectiveSelector() const {
    return (m_selector == TABLE_00 && s_defaultTable != 0) ? s_defaultTable : m_selector;
}

// First step: the characters of one name in the field's own encoding.
SITextBuffer* SIText::extract(bool shortName) const {
    if (m_textLength == 0) return nullptr;
    // A line break may add one byte (two in UCS-2) per input byte at most.
    SITextBuffer* out = SITextBuffer::create(m_textLength);
    if (out == nullptr) return nullptr;
    Names names = {out, shortName, false};
    const unsigned char* t = m_text;
    unsigned n = m_textLength;
    if (m_selector == UCS2) {
        for (unsigned i = 0; i + 1 < n; i += 2) {
            unsigned code = (t[i] << 8) | t[i + 1];
            if (code < 0x20) continue;
            if (code >= PRIVATE_CONTROL_FIRST && code <= PRIVATE_CONTROL_LAST) {
                if (code == PRIVATE_OFFSET + EMPHASIS_ON) names.emphasis = true;
                if (code == PRIVATE_OFFSET + EMPHASIS_OFF) names.emphasis = false;
                if (code == PRIVATE_OFFSET + CR_LF) {
                    const unsigned char cr[2] = {0x00, 0x0D};
                    names.lineBreak(cr, 2);
                }
                continue;
            }
            names.keep(t + i, 2);
        }
    } else if (m_selector == UTF8 || m_selector == ENCODED) {
        for (unsigned i = 0; i < n;) {
            unsigned length = UTF8::char_length(t[i]);
            if (length == 0) {
                ++i;  // a continuation byte where a character should start
                continue;
            }
            if (length > n - i) break;  // cut off by the end of the text
            unsigned code = length == 3 ? (((t[i] & 0x0Fu) << 12) | ((t[i + 1] & 0x3Fu) << 6) | (t[i + 2] & 0x3Fu)) : 0u;
            if (length == 1 && t[i] == 0) {
                // NUL is dropped
            } else if (code >= PRIVATE_CONTROL_FIRST && code <= PRIVATE_CONTROL_LAST) {
                if (code == PRIVATE_OFFSET + EMPHASIS_ON) names.emphasis = true;
                if (code == PRIVATE_OFFSET + EMPHASIS_OFF) names.emphasis = false;
                if (code == PRIVATE_OFFSET + CR_LF) {
                    const unsigned char cr = 0x0D;
                    names.lineBreak(&cr, 1);
                }
            } else {
                names.keep(t + i, length);
            }
            i += length;
        }
    } else {
        for (unsigned i = 0; i < n; ++i) {
            unsigned char b = t[i];
            if (b < 0x20) continue;
            if (b >= 0x80 && b <= 0x9F) {
                if (b == EMPHASIS_ON) names.emphasis = true;
                if (b == EMPHASIS_OFF) names.emphasis = false;
                if (b == CR_LF) {
                    const unsigned char cr = 0x0D;
                    names.lineBreak(&cr, 1);
                }
                continue;
            }
            names.keep(&b, 1);
        }
    }
    return out;
}

// Second step: the extracted bytes as UTF-8, by the selector in force.
SITextBuffer* SIText::convert(const SITextBuffer& extracted) {
    const unsigned char* bytes = extracted.data();
    unsigned n = extracted.used();
    if (n == 0) return nullptr;
    unsigned selector = effectiveSelector();
    if (selector == TABLE_00) {
        bool mapped = false;
        SITextBuffer* out = convertTable0(bytes, n, mapped);
        if (mapped) return out;
        m_selector = FALLBACK;
        return convertIso8859(bytes, n, 9);
    }
    if (selector == ISO8859_THREE_BYTE) return convertIso8859(bytes, n, m_iso8859Part);
    if (selector == UCS2) return convertUcs2(bytes, n);
    if (selector == UTF8 || selector == ENCODED) return copyBytes(bytes, n);
    return convertIso8859(bytes, n, iso8859PartOf(selector));
}

SITextBuffer* SIText::decodeName(bool shortName) {
    SITextBuffer* extracted = extract(shortName);
    if (extracted == nullptr) return nullptr;
    SITextBuffer* converted = convert(*extracted);
    delete extracted;
    return converted;
}

UString SIText::utf8LongName() {
    if (!m_longDone) {
        m_longName = decodeName(false);
        m_longDone = true;
    }
    return m_longName != nullptr ? UString(m_longName->data(), m_longName->used()) : UString();
}

UString SIText::utf8ShortName() {
    if (!m_shortDone) {
        m_shortName = decodeName(true);
        m_shortDone = true;
    }
    return m_shortName != nullptr ? UString(m_shortName->data(), m_shortName->used()) : UString();
}

void SIText::extractLongName(const quolt::String& raw, UString& out) {
    SIText text(reinterpret_cast<const unsigned char*>(raw.charArray()), raw.length());
    out = text.utf8LongName();
}

void SIText::extractShortName(const quolt::String& raw, UString& out) {
    SIText text(reinterpret_cast<const unsigned char*>(raw.charArray()), raw.length());
    out = text.utf8ShortName();
}

bool SIText::setDefaultSiTable(unsigned table) {
    if (table > MAXIMUM_DEFAULT_TABLE) return false;
    s_defaultTable = table;
    return true;
}

unsigned SIText::defaultSiTable() {
    return s_defaultTable;
}

AnySITextEncodingHandler* SIText::registerEncodingHandler(AnySITextEncodingHandler* handler) {
    AnySITextEncodingHandler* previous = s_handler;
    s_handler = handler;
    return previous;
}
