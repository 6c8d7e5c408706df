// The supplementary audio descriptor (extension descriptor 0x7F, extension 0x06): the mix
// type and editorial classification of an audio stream (audio description, clean audio, ...)
// and an optional language.
#ifndef SLX_SUPPLEMENTARYAUDIODESCRIPTOR_H
#define SLX_SUPPLEMENTARYAUDIODESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"
#include "slx/core/LanguageCode.h"

class SupplementaryAudioDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7F, EXTENSION = 0x06 };
    explicit SupplementaryAudioDescriptor(const Descriptor& d) : Descriptor(d) {}

    // mix_type: true for an independent stream, false for one mixed with the main audio.
    bool mixType() const { return (byteAt(3) & 0x80u) != 0; }
    // The 5-bit editorial_classification.
    unsigned rawEditorialClassification() const { return (byteAt(3) >> 2) & 0x1Fu; }
    // 0 main audio, 1 audio description, 2 clean audio, 3 spoken subtitles, 4 anything else.
    unsigned editorialClassification() const {
        unsigned raw = rawEditorialClassification();
        return raw <= 3 ? raw : 4u;
    }
    bool langCodePresent() const { return (byteAt(3) & 0x01u) != 0; }
    // The normalised language (meaningful only when langCodePresent).
    LanguageCode langCode() const;
};

#endif
