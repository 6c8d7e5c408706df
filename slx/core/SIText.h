// SIText: one DVB text field (service, provider, event, network, bouquet and region names)
// turned into UTF-8. The field may start with a character-table selector; the text holds
// control codes: 0x86/0x87 turn emphasis on and off and 0x8A is a line break. The long name
// holds every character, the short name only those between emphasis on and off. A field with
// selector 0x1F is compressed text, first decoded by the registered encoding handler.
//
// The text bytes are read where they lie (the caller's bytes must outlive the object); the
// names are decoded on first request and kept. One object is used by one thread.
#ifndef SLX_SITEXT_H
#define SLX_SITEXT_H

#include "utilities/QuoltString.h"
#include "utilities/UString.h"

class AnySITextEncodingHandler;
class SITextBuffer;

class SIText {
public:
    enum : unsigned {
        TABLE_00 = 0x00,
        ISO8859_THREE_BYTE = 0x10,
        UCS2 = 0x11,
        UTF8 = 0x15,
        ENCODED = 0x1F,
        FALLBACK = 0x05,  // ISO 8859-9, taken when a table 00 text cannot be mapped
        EMPHASIS_ON = 0x86,
        EMPHASIS_OFF = 0x87,
        CR_LF = 0x8A,
        MAXIMUM_DEFAULT_TABLE = 11
    };

    SIText(const unsigned char* data, unsigned length);
    ~SIText();

    // The long and short names (empty when the field is empty or cannot be converted).
    UString utf8LongName();
    UString utf8ShortName();

    // The selector in force (0 without one) and the ISO 8859 part of a three-byte selector.
    unsigned selector() const { return m_selector; }
    unsigned iso8859Part() const { return m_iso8859Part; }

    static void extractLongName(const quolt::String& raw, UString& out);
    static void extractShortName(const quolt::String& raw, UString& out);

    // The table taken for texts without a selector: 1 to 11 act as that selector, 0 clears
    // the override. False (nothing changed) above 11.
    static bool setDefaultSiTable(unsigned table);
    static unsigned defaultSiTable();
    // Installs the handler of selector 0x1F; returns the previous one.
    static AnySITextEncodingHandler* registerEncodingHandler(AnySITextEncodingHandler* handler);

private:
    SIText(const SIText&) = delete;
    SIText& operator=(const SIText&) = delete;

    // Extracts one name (emphasised characters only when shortName) in the field's own
    // encoding, then converts it to UTF-8.
    SITextBuffer* decodeName(bool shortName);
    SITextBuffer* extract(bool shortName) const;
    SITextBuffer* convert(const SITextBuffer& extracted);
    // The selector after the default table override.
    unsigned effectiveSelector() const;

    unsigned m_selector;
    unsigned m_iso8859Part;
    const unsigned char* m_text;
    unsigned m_textLength;
    quolt::String m_decoded;  // the handler's output for selector 0x1F
    SITextBuffer* m_shortName;
    SITextBuffer* m_longName;
    bool m_shortDone;
    bool m_longDone;
};

#endif
