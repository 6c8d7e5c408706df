// Guidance: a guidance warning as the control API and the reminders carry it: a kind (1, or 2
// for a type 1 warning whose mode bit is clear) and the text cut to what the UK SI font can
// show: at most 75 characters, 225 bytes of UTF-8 and a terminating zero byte.
#ifndef SLX_GUIDANCE_H
#define SLX_GUIDANCE_H

#include "utilities/UString.h"

class GuidanceDescriptor;

class Guidance {
public:
    enum : unsigned { KIND_NONE = 0, KIND_GUIDANCE = 1, KIND_UNMARKED = 2 };
    enum : unsigned { MAXIMUM_CHARACTERS = 75, TEXT_SIZE = 226 };

    Guidance();

    // Keeps the characters of text that the UK SI font shows, at most 75 of them. False, the
    // record unchanged, when none remains.
    bool set(const UString& text);
    // The kind of the type and mode (type 0: 1; type 1: 1 with the mode bit set, else 2) and the
    // text as above; false, the record unchanged, for another type or a text of which nothing
    // remains.
    bool set(const UString& text, unsigned guidanceType, unsigned guidanceMode);
    bool set(const GuidanceDescriptor& descriptor);

    unsigned kind() const { return m_kind; }
    // The kept text, zero-terminated.
    const char* text() const { return m_text; }

private:
    unsigned m_kind;
    char m_text[TEXT_SIZE];
};

#endif
