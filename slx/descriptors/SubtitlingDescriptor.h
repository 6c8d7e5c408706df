// The subtitling descriptor (tag 0x59): one 8-byte entry per DVB subtitle service, with its
// language, type and page ids.
#ifndef SLX_SUBTITLINGDESCRIPTOR_H
#define SLX_SUBTITLINGDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"

class SubtitlingDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x59 };
    explicit SubtitlingDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfLanguages() const { return entryCount(2, 8); }
    LanguageCode langCode(unsigned n) const;
    unsigned subtitlingType(unsigned n) const { return byteAt(5 + 8 * n); }
    unsigned compositionPageId(unsigned n) const { return uint16At(6 + 8 * n); }
    unsigned ancillaryPageId(unsigned n) const { return uint16At(8 + 8 * n); }
};

#endif
