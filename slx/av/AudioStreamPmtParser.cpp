/*
 * Turns the elementary streams of a PMT into audio streams in the store. For each one, parseStream
 * first decides from the stream type and descriptors whether it is playable audio, then reads the
 * audio description mark, the languages and the codec details, and finally derives the receiver's
 * own stream type. The mark has to be read before the languages, because it can change their audio
 * type.
 */
#include "slx/av/AudioStreamPmtParser.h"

#include "slx/tables/PMT.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/audiostreampmtparser", false);

// What the supplementary audio descriptor says about a stream's languages.
struct AudioDescriptionMark {
    bool receiverMix = false;   // mix type 0 (supplementary) with editorial classification 1
    bool hasLanguage = false;
    LanguageCode language;
};

// The languages of one ISO 639 language descriptor: codes normalised, audio types other than 1
// to 3 read as 0, and the languages of a receiver-mix audio description marked as such.
Audio::Iso639::VectorOfLanguage readLanguages(const ISO639LanguageDescriptor& descriptor, const AudioDescriptionMark& mark) {
    Audio::Iso639::VectorOfLanguage out;
    for (unsigned i = 0; i < descriptor.numberOfLanguages(); ++i) {
        LanguageCode code = descriptor.langCode(i);
        // Normalising comes before the comparison with the mark's language and before the code is
        // stored.
        code.normalise();
        ISO639LanguageDescriptorAudioType type = descriptor.audioType(i);
        // A mark without a language applies to every language of the descriptor; a mark with one
        // applies to that language alone. With a mark for "eng", a descriptor listing "eng" and
        // "fra" has only "eng" changed. The mark overrides the type in the descriptor, so under
        // the default preferences such a language no longer earns the 16 for an undefined audio
        // type.
        if (mark.receiverMix && !(mark.hasLanguage && mark.language != code)) type = ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY;
        Audio::Iso639::push_back(out, Audio::Iso639::Language(code, type));
    }
    return out;
}

// The stream type of an AAC stream from its stream type and profile and level.
AudioStreamType aacStreamType(unsigned pmtStreamType, const AACType& aac) {
    if (!aac.isHighEfficiencyAAC()) {
        return pmtStreamType == ISO13818_1_ADTS_AAC_AUDIO ? AudioStreamTypes::AAC_ADTS : AudioStreamTypes::AAC_LATM;
    }
    // The level is looked at for LATM only; high-efficiency ADTS has a single type whatever its
    // level.
    if (pmtStreamType == ISO13818_1_ADTS_AAC_AUDIO) return AudioStreamTypes::HE_AAC_ADTS;
    if (aac.isHighEfficiencyAACLevel2()) return AudioStreamTypes::HE_AAC_LATM_L2;
    if (aac.isHighEfficiencyAACLevel3()) return AudioStreamTypes::HE_AAC_LATM_L3;
    if (aac.isHighEfficiencyAACLevel4()) return AudioStreamTypes::HE_AAC_LATM_L4;
    if (aac.isHighEfficiencyAACLevel5()) return AudioStreamTypes::HE_AAC_LATM_L5;
    // A level other than 2 to 5 ends up as the general type instead of being rejected.
    return AudioStreamTypes::HE_AAC_LATM;
}

}  // namespace

void AudioStreamPmtParser::parse(const PMT& pmt) {
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) parseStream(it);
}

// One elementary stream, skipped unless it is audio the receiver plays.
void AudioStreamPmtParser::parseStream(const PMTSubtableConstIterator& stream) {
    unsigned pmtType = stream.streamType();
    AC3Descriptor ac3 = stream.ac3Descriptor();
    EAC3Descriptor eac3 = stream.eac3Descriptor();
    bool hasAc3 = false;
    bool hasEac3 = false;
    bool isAac = false;
    switch (pmtType) {
    case ISO13818_1_MPEG1_AUDIO:
    case ISO13818_1_MPEG2_AUDIO:
        break;
    // Private data can carry anything, so it counts as audio only when an AC-3 or E-AC-3
    // descriptor with content is present.
    case ISO13818_1_PES_PRIVATE_DATA:
        hasAc3 = ac3.length() != 0;
        hasEac3 = eac3.length() != 0;
        if (!hasAc3 && !hasEac3) return;
        break;
    case ISO13818_1_ADTS_AAC_AUDIO:
    case ISO13818_1_LATM_AAC_AUDIO:
        isAac = true;
        break;
    default:
        return;
    }

    // Without a supplementary audio descriptor the mark keeps its defaults and readLanguages
    // leaves the audio types as they were read.
    AudioDescriptionMark mark;
    SupplementaryAudioDescriptor supplementary = stream.supplementaryAudioDescriptor();
    if (supplementary.length() != 0) {
        mark.receiverMix = !supplementary.mixType() && supplementary.editorialClassification() == 1;
        if (supplementary.langCodePresent()) {
            mark.hasLanguage = true;
            mark.language = supplementary.langCode();
        }
    }

    Audio::Iso639::VectorOfLanguage languages;
    Audio::Iso639::VectorOfLanguage languages2;
    ISO639LanguageDescriptor first = stream.languageDescriptor();
    if (first.length() != 0) {
        languages = readLanguages(first, mark);
        // The second descriptor is read only when the first has content, so languages2 is never
        // filled while there is no first descriptor.
        ISO639LanguageDescriptor second = stream.languageDescriptor2();
        if (second.length() != 0) languages2 = readLanguages(second, mark);
    }

    AC3ComponentType ac3Type;
    unsigned char componentType = 0;
    // The component type is taken over only if the descriptor carries one; otherwise ac3Type stays
    // as constructed, and the channel count and service type tests first ask whether it is valid.
    if (ac3.length() != 0 && ac3.ac3Type(componentType)) ac3Type = AC3ComponentType(componentType);
    if (eac3.length() != 0 && eac3.ac3Type(componentType)) ac3Type = AC3ComponentType(componentType);

    AACType aacType;
    if (isAac) {
        AACDescriptor aac = stream.aacDescriptor();
        if (aac.length() != 0) {
            unsigned char type = 0;
            if (aac.aacType(type)) aacType = AACType(type);
            // The profile and level is set even when the descriptor has no AAC type, since
            // aacStreamType chooses by it.
            aacType.setProfileAndLevel(static_cast<unsigned char>(aac.getProfileAndLevel()));
        } else {
            // With no AAC descriptor a fixed profile and level is used, so that aacStreamType
            // still has a value to choose by.
            aacType.setProfileAndLevel(0x58);
        }
    }

    AudioStreamType type = AudioStreamTypes::MPEG;
    // The flags were set only for private data, so a stray AC-3 descriptor on an MPEG or AAC
    // stream does not change its type. AC-3 wins when both descriptors are present.
    if (hasAc3) {
        type = AudioStreamTypes::AC3;
    } else if (hasEac3) {
        type = AudioStreamTypes::EAC3;
    } else if (isAac) {
        type = aacStreamType(pmtType, aacType);
    }
    // Details that do not apply to the stream are passed on as constructed, for example the AAC
    // type of an MPEG stream.
    m_store.addStream(stream.pid(), languages, languages2, type, ac3Type, aacType);
}
