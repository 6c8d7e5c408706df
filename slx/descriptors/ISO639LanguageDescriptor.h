// The ISO 639 language descriptor (tag 0x0A): 4-byte entries of a language code and an
// audio_type.
#ifndef SLX_ISO639LANGUAGEDESCRIPTOR_H
#define SLX_ISO639LANGUAGEDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/Iso13818.h"
#include "slx/core/LanguageCode.h"

class ISO639LanguageDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x0A };
    explicit ISO639LanguageDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned numberOfLanguages() const { return entryCount(2, 4); }
    LanguageCode langCode(unsigned n) const;
    // audio_type of entry n: 1 to 3 as they are, anything else undefined (0).
    ISO639LanguageDescriptorAudioType audioType(unsigned n) const;
};

#endif
