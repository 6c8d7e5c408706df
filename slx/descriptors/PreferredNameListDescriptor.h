// The preferred name list descriptor (private tag 0x84): per language (a three-letter code and
// a name count), a list of names, each a name_id, a length and the name bytes. Positions are
// pointers into the descriptor; null stands for none.
#ifndef SLX_PREFERREDNAMELISTDESCRIPTOR_H
#define SLX_PREFERREDNAMELISTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"
#include "utilities/QuoltString.h"

class PreferredNameListDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x84 };
    explicit PreferredNameListDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfLanguages() const;
    // The normalised code of language l; "und" when there is none.
    LanguageCode langCode(unsigned l) const;
    // The name count of language l (its K byte); 0 when absent.
    unsigned numberOfNames(unsigned l) const;
    // name_id and name bytes of name n of language l; 0 and empty when absent. The name count
    // is not consulted: callers keep n below numberOfNames(l).
    unsigned id(unsigned n, unsigned l) const;
    quolt::String name(unsigned n, unsigned l) const;

    // The first language entry and the end of the descriptor.
    const unsigned char* begin() const { return length() > 2 ? body() + 2 : nullptr; }
    const unsigned char* end() const { return length() > 0 ? body() + length() : nullptr; }
    // The position of language l, and of name n of language l; null when there is none.
    const unsigned char* findLanguage(unsigned l) const;
    const unsigned char* findName(unsigned n, unsigned l) const;

private:
    enum : unsigned { NONE = 0 };
    // Offsets from the tag byte (NONE when absent).
    unsigned languageAt(unsigned l) const;
    unsigned nameAt(unsigned n, unsigned l) const;
    // The offset after the language entry at p (its header and all its names).
    unsigned nextLanguage(unsigned p) const;
};

#endif
