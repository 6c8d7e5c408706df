#include "tests/fuzz/FuzzReaders.h"

#include "slx/AACDescriptor.h"
#include "slx/AC3Descriptor.h"
#include "slx/CAIdentifierDescriptor.h"
#include "slx/ContentProtectionDescriptor.h"
#include "slx/CountryAvailabilityAccessor.h"
#include "slx/CountryAvailabilityDescriptor.h"
#include "slx/DataBroadcastAccessor.h"
#include "slx/DataBroadcastDescriptor.h"
#include "slx/DataBroadcastIdDescriptor.h"
#include "slx/DescriptorList.h"
#include "slx/EAC3Descriptor.h"
#include "slx/FTAContentManagementDescriptor.h"
#include "slx/ISO639LanguageDescriptor.h"
#include "slx/LanguageCode.h"
#include "slx/NordigContentProtectionDescriptor.h"
#include "slx/PAT.h"
#include "slx/PMT.h"
#include "slx/PrivateDataSpecifierDescriptor.h"
#include "slx/RawSection.h"
#include "slx/SIText.h"
#include "slx/StreamIdentifierDescriptor.h"
#include "slx/SubtitlingDescriptor.h"
#include "slx/SupplementaryAudioDescriptor.h"
#include "slx/TeletextDescriptor.h"
#include "string_compression/HuffmanDecoder.h"
#include "string_compression/SITextEncodingHandler.h"

#include <string>
#include <vector>

namespace {

unsigned mix(unsigned h, unsigned v) {
    return (h ^ v) * 16777619u;
}

// Every typed view of one descriptor, entries past the counts included (they must read 0).
unsigned readViews(const Descriptor& d) {
    unsigned h = d.tag() + d.length() + d.tagExtension();
    unsigned char b = 0;
    long oui = 0;
    for (unsigned n = 0; n < 3; ++n) {
        h = mix(h, CAIdentifierDescriptor(d).systemId(n) + CAIdentifierDescriptor(d).numberOfSystemIds());
        TeletextDescriptor t(d);
        h = mix(h, t.numberOfLanguages() + t.teletextType(n) + t.magazineNumber(n) + t.pageNumber(n));
        h = mix(h, t.langCode(n).charArray()[0]);
        SubtitlingDescriptor s(d);
        h = mix(h, s.numberOfLanguages() + s.subtitlingType(n) + s.compositionPageId(n) + s.ancillaryPageId(n));
        h = mix(h, s.langCode(n).charArray()[0]);
        ISO639LanguageDescriptor l(d);
        h = mix(h, l.numberOfLanguages() + l.audioType(n) + l.langCode(n).charArray()[0]);
        DataBroadcastIdDescriptor id(d);
        if (id.ssuUpdateType(n, b)) h = mix(h, b);
        if (id.ssuOui(n, oui)) h = mix(h, static_cast<unsigned>(oui));
        h = mix(h, CountryAvailabilityDescriptor(d).countryCode(n));
    }
    AC3Descriptor ac3(d);
    if (ac3.ac3Type(b)) h = mix(h, b);
    if (ac3.bsid(b)) h = mix(h, b);
    if (ac3.mainid(b)) h = mix(h, b);
    if (ac3.asvc(b)) h = mix(h, b);
    EAC3Descriptor eac3(d);
    if (eac3.substream1(b)) h = mix(h, b);
    if (eac3.substream2(b)) h = mix(h, b);
    if (eac3.substream3(b)) h = mix(h, b + eac3.mixInfoExists());
    AACDescriptor aac(d);
    if (aac.aacType(b)) h = mix(h, b + aac.getProfileAndLevel());
    FTAContentManagementDescriptor fta(d);
    h = mix(h, fta.doNotScramble() + fta.controlRemoteAccessOverInternet() + fta.doNotApplyRevocation());
    SupplementaryAudioDescriptor sa(d);
    h = mix(h, sa.mixType() + sa.editorialClassification() + sa.langCodePresent() + sa.langCode().charArray()[0]);
    h = mix(h, StreamIdentifierDescriptor(d).componentTag() + DataBroadcastDescriptor(d).id());
    h = mix(h, NordigContentProtectionDescriptor(d).contentProtectionLevel() + ContentProtectionDescriptor(d).cgmsaBits());
    h = mix(h, PrivateDataSpecifierDescriptor(d).value() + CountryAvailabilityDescriptor(d).numberOfCountries());
    return h;
}

unsigned readList(const DescriptorList& list) {
    unsigned h = list.length();
    for (DescriptorList::const_iterator it = list.begin(); it != list.end(); ++it) h = mix(h, readViews(it.descriptor()));
    for (unsigned n = 0; n < 3; ++n) {
        h = mix(h, list.descriptorAt(list.find(0x0Au, n)).length());
        h = mix(h, list.descriptorAt(list.findExtension(0x7Fu, 0x06u, n)).length());
        h = mix(h, list.descriptorAt(list.findPrivate(0u, 0x83u, n)).length());
        h = mix(h, list.descriptorAt(list.findPrivate(0x28u, 0x83u, n)).length());
        h = mix(h, PMT::caWalk(list, n).length());
    }
    CountryCode code = 0;
    bool available = false;
    if (CountryAvailabilityAccessor::getFirstCountry(list, code, available)) h = mix(h, code + available);
    if (CountryAvailabilityAccessor::getFirstAvailableCountry(list, code)) h = mix(h, code);
    h = mix(h, DataBroadcastAccessor::queryDataBroadcastId(list, 0x0106));
    return h;
}

unsigned readPat(const RawSection& raw) {
    PAT pat(raw.tidxt());
    unsigned h = pat.insert(raw) + pat.isComplete() + pat.version();
    for (PATSubtableConstIterator it = pat.begin(); it != pat.end(); ++it) h = mix(h, it.programNo() + it.pmtPid());
    return h;
}

unsigned readPmt(const RawSection& raw) {
    PMT pmt(raw.pid(), raw.tidxt());
    unsigned h = pmt.insert(raw) + pmt.pcrPid();
    h = mix(h, readList(pmt.programmeDescriptors()));
    h = mix(h, pmt.caSystemDescriptor(0).length() + pmt.relatedContentDescriptor().length());
    h = mix(h, pmt.nordigContentProtectionDescriptor().length() + pmt.privateDescriptor(0x83, 0x28).length());
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        h = mix(h, it.streamType() + it.pid() + it.componentTag(0) + it.componentTag(1));
        h = mix(h, readList(it.descriptors()));
        unsigned short id = 0;
        unsigned char type = 0;
        long oui = 0;
        if (it.dataBroadcastId(id)) h = mix(h, id);
        if (it.dataBroadcastIdSsuUpdateType(0, type)) h = mix(h, type);
        if (it.dataBroadcastIdSsuOui(1, oui)) h = mix(h, static_cast<unsigned>(oui));
        h = mix(h, readViews(it.subtitlingDescriptor()) + readViews(it.languageDescriptor2()));
        h = mix(h, readViews(it.teletextDescriptor()) + readViews(it.teletextDescriptor2()));
        h = mix(h, readViews(it.supplementaryAudioDescriptor()) + it.relatedContentDescriptor().length());
        h = mix(h, it.caSystemDescriptor(1).length() + it.privateDescriptor(0x83, 0).length());
    }
    return h;
}

unsigned readText(const uint8_t* data, size_t size) {
    static SITextEncodingHandler handler;
    SIText::registerEncodingHandler(&handler);
    unsigned h = 0;
    for (unsigned table : {0u, 1u, 8u}) {
        SIText::setDefaultSiTable(table);
        SIText text(data, static_cast<unsigned>(size));
        h = mix(h, text.utf8LongName().byteLength() + text.utf8ShortName().byteLength());
    }
    SIText::setDefaultSiTable(0);
    quolt::String out;
    h = mix(h, HuffmanDecoder::decode(data, static_cast<unsigned>(size), 1, out) + out.length());
    h = mix(h, HuffmanDecoder::decode(data, static_cast<unsigned>(size), 2, out) + out.length());
    return h;
}

}  // namespace

unsigned fuzzSiReaders(const uint8_t* data, size_t size) {
    if (size > 8192) size = 8192;
    // An exact-size copy, so that a sanitizer sees any read past the input.
    std::vector<unsigned char> bytes(data, data + size);
    const unsigned char* p = bytes.empty() ? nullptr : bytes.data();
    unsigned n = static_cast<unsigned>(size);
    unsigned h = 0;

    RawSection raw(size > 0 ? (data[0] == 0 ? 0u : 0x100u) : 0u, p, n);
    h = mix(h, raw.crcCheckPasses() + raw.length() + raw.version() + raw.lastSectionNo());
    h = mix(h, readPat(raw));
    h = mix(h, readPmt(raw));

    // The same bytes made into a well-formed header of each table, so the loops are reached.
    if (size >= 12) {
        for (unsigned tid : {0x00u, 0x02u}) {
            std::vector<unsigned char> section(bytes);
            unsigned length = n - 3 > 4093 ? 4093 : n - 3;
            section[0] = static_cast<unsigned char>(tid);
            section[1] = static_cast<unsigned char>(0xB0 | (length >> 8));
            section[2] = static_cast<unsigned char>(length);
            section[5] |= 0x01;
            if (section[6] > section[7]) section[7] = section[6];
            RawSection fixed(tid == 0 ? 0u : 0x100u, section.data(), n);
            h = mix(h, tid == 0 ? readPat(fixed) : readPmt(fixed));
        }
    }

    h = mix(h, readList(DescriptorList(p, p + n, false)));
    h = mix(h, readList(DescriptorList(p, p + n, true)));
    h = mix(h, readText(p, size));

    LanguageCode code(size >= 3 ? std::string(reinterpret_cast<const char*>(p), 3).c_str() : "");
    code.normalise();
    char alias[4];
    h = mix(h, code.convertToNonBiblStr(alias)[0]);
    return h;
}
