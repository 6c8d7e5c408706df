/*
 * Feeds one input to the library's readers in several forms: as a section exactly as it arrived,
 * as the same bytes behind a patched header for each of ten table ids, as a bare descriptor list,
 * as text and as a language code. The table readers build a subtable, insert the section, walk the
 * entries and pass descriptor loops to readList, which sends each descriptor through readViews and
 * from there through readSiViews. Values come back as one running hash, so a difference in what
 * was read tends to show in the final number. The icon fetcher, the text encoding handler and the
 * default text table are registered process-wide; readRct clears the first again and readText puts
 * the last back to 0.
 */
#include "tests/fuzz/FuzzReaders.h"
#include "tests/fuzz/FuzzEit.h"

#include "slx/av/AudioComponentSelector.h"
#include "slx/av/AudioStreamPmtParser.h"
#include "slx/descriptors/AACDescriptor.h"
#include "slx/descriptors/AC3Descriptor.h"
#include "slx/descriptors/CAIdentifierDescriptor.h"
#include "slx/descriptors/ContentProtectionDescriptor.h"
#include "slx/descriptors/CountryAvailabilityAccessor.h"
#include "slx/descriptors/CountryAvailabilityDescriptor.h"
#include "slx/descriptors/DataBroadcastAccessor.h"
#include "slx/descriptors/DataBroadcastDescriptor.h"
#include "slx/descriptors/DataBroadcastIdDescriptor.h"
#include "slx/descriptors/DescriptorList.h"
#include "slx/descriptors/EAC3Descriptor.h"
#include "slx/descriptors/FTAContentManagementDescriptor.h"
#include "slx/descriptors/ISO639LanguageDescriptor.h"
#include "slx/core/LanguageCode.h"
#include "slx/descriptors/NordigContentProtectionDescriptor.h"
#include "slx/tables/PAT.h"
#include "slx/tables/PMT.h"
#include "slx/descriptors/PrivateDataDescriptor.h"
#include "slx/tables/RawSection.h"
#include "slx/core/SIText.h"
#include "slx/descriptors/StreamIdentifierDescriptor.h"
#include "slx/descriptors/SubtitlingDescriptor.h"
#include "slx/descriptors/SupplementaryAudioDescriptor.h"
#include "slx/descriptors/TeletextDescriptor.h"
#include "slx/tables/BAT.h"
#include "slx/descriptors/BouquetNameDescriptor.h"
#include "slx/descriptors/CableDeliveryDescriptor.h"
#include "slx/descriptors/ComponentDescriptor.h"
#include "slx/descriptors/ContentDescriptor.h"
#include "slx/descriptors/ContentIdentifierDescriptor.h"
#include "slx/descriptors/DefaultAuthorityDescriptor.h"
#include "slx/descriptors/ExtendedEventDescriptor.h"
#include "slx/descriptors/FrequencyListDescriptor.h"
#include "slx/tables/Guidance.h"
#include "slx/descriptors/GuidanceDescriptor.h"
#include "slx/descriptors/HDSimulcastLogicalChannelDescriptor.h"
#include "slx/descriptors/ImageIconDescriptor.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/LocalTimeOffsetDescriptor.h"
#include "slx/descriptors/LogicalChannelDescriptor.h"
#include "slx/descriptors/MessageDescriptor.h"
#include "slx/descriptors/NetworkChangeNotifyDescriptor.h"
#include "slx/descriptors/MultilingualNetworkNameDescriptor.h"
#include "slx/descriptors/MultilingualServiceNameDescriptor.h"
#include "slx/tables/NIT.h"
#include "slx/descriptors/NetworkNameDescriptor.h"
#include "slx/descriptors/NordigLogicalChannelDescriptor.h"
#include "slx/descriptors/ParentalRatingDescriptor.h"
#include "slx/descriptors/PreferredNameIdentifierDescriptor.h"
#include "slx/descriptors/PreferredNameListDescriptor.h"
#include "slx/tables/AnyRCTIconFetcher.h"
#include "slx/tables/RCT.h"
#include "slx/tables/SDT.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/descriptors/ServiceAccessor.h"
#include "slx/descriptors/ServiceAttributeDescriptor.h"
#include "slx/descriptors/ServiceAvailabilityDescriptor.h"
#include "slx/descriptors/ServiceDescriptor.h"
#include "slx/descriptors/ServiceListDescriptor.h"
#include "slx/descriptors/ServiceRelocatedDescriptor.h"
#include "slx/descriptors/ShortEventDescriptor.h"
#include "slx/descriptors/T2DeliverySystemDescriptor.h"
#include "slx/tables/TDT.h"
#include "slx/tables/TOT.h"
#include "slx/descriptors/TargetRegionDescriptor.h"
#include "slx/descriptors/TargetRegionNameDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "string_compression/HuffmanDecoder.h"
#include "string_compression/SITextEncodingHandler.h"

#include <string>
#include <vector>

namespace {

// One FNV-1a style step: exclusive-or first, then multiply modulo 2^32. The multiplier is odd, so
// the multiplication loses no bits, and the result depends on the order of the calls. From h = 0 a
// value of 0 leaves 0, while a value of 1 gives 16777619.
unsigned mix(unsigned h, unsigned v) {
    // The arithmetic is unsigned on purpose, because the product overflows nearly every time and
    // only unsigned overflow is defined to wrap.
    return (h ^ v) * 16777619u;
}

// Reduces a string to its length plus its first byte, and an empty one to 0 without indexing it.
// The cast keeps a byte above 0x7F positive where char is signed: a single byte 0xE9 gives 1 + 233
// = 234. Bytes after the first do not affect the result.
unsigned text(const quolt::String& s) {
    return s.length() + (s.length() > 0 ? static_cast<unsigned char>(s[0]) : 0u);
}

// The same reduction for UString, counted in bytes rather than characters, so a multi-byte first
// character contributes only its leading byte.
unsigned text(const UString& s) {
    return s.byteLength() + (s.byteLength() > 0 ? s.byteArray()[0] : 0u);
}

// The views of the service, event, delivery system, channel number, region, linkage, time and
// icon descriptors, entries past the counts included.
unsigned readSiViews(const Descriptor& d) {
    // The descriptor's tag is not looked at here, so each view class is laid over bytes that were
    // mostly meant for another type. Their accessors have to cope with any tag and any length,
    // including an empty descriptor.
    unsigned h = 0;
    ServiceDescriptor service(d);
    h = mix(h, service.type() + text(service.provider()) + text(service.name()));
    ServiceListDescriptor serviceList(d);
    ServiceAttributeDescriptor attributes(d);
    ServiceAvailabilityDescriptor availability(d);
    MultilingualServiceNameDescriptor multilingual(d);
    PreferredNameListDescriptor preferred(d);
    // The second constructor argument differs while the bytes stay the same, so the three objects
    // can be compared over identical data. The loop below treats them alike.
    LogicalChannelDescriptor lcnEacem(d, 0x28), lcnNordig(d, 0x29), lcnUk(d, 0x233A);
    HDSimulcastLogicalChannelDescriptor hd(d);
    TargetRegionDescriptor regions(d);
    TargetRegionNameDescriptor regionNames(d);
    MultilingualNetworkNameDescriptor networkNames(d);
    LocalTimeOffsetDescriptor offsets(d);
    FrequencyListDescriptor frequencies(d);
    ExtendedEventDescriptor extended(d);
    // The index runs from 0 to 3 whatever count a view reports. With one service in the list, for
    // example, n = 0 is a real entry and n = 1 to 3 ask past the end. Limiting the loop to the
    // reported count would drop those out-of-range calls.
    for (unsigned n = 0; n < 4; ++n) {
        h = mix(h, serviceList.numberOfServices() + serviceList.serviceId(n) + serviceList.serviceType(n));
        h = mix(h, attributes.numberOfServices() + attributes.serviceID(n) + attributes.numericSelectionFlag(n) +
                       attributes.visibleServiceFlag(n));
        h = mix(h, availability.numberOfCells() + availability.cellIdentifier(n) + availability.serviceAvailableInCell(n));
        h = mix(h, multilingual.numberOfItems() + text(multilingual.languageCode(n)) + text(multilingual.provider(n)) +
                       text(multilingual.name(n)));
        // The second index is n % 2, so it alternates 0, 1, 0, 1 while the language index
        // advances. Both a first and a second name are asked for without a nested loop.
        h = mix(h, preferred.numberOfLanguages() + preferred.numberOfNames(n) + preferred.id(n, n % 2) +
                       text(preferred.name(n, n % 2)) + preferred.langCode(n).charArray()[0]);
        // Only whether a pointer came back is hashed, not its address. Addresses change from run
        // to run, and hashing them would make the result for the same input unstable.
        h = mix(h, (preferred.findLanguage(n) != nullptr) + (preferred.findName(n, 0) != nullptr));
        for (const LogicalChannelDescriptor* lcn : {&lcnEacem, &lcnNordig, &lcnUk}) {
            h = mix(h, lcn->numberOfServices() + lcn->serviceID(n) + lcn->logicalChannelNumber(n) + lcn->visible(n));
        }
        h = mix(h, hd.numberOfServices() + hd.serviceID(n) + hd.visibleServiceFlag(n) + hd.logicalChannelNumber(n));
        h = mix(h, regions.numRegions() + regions.regionDepth(n) + regions.countryCode(n) + regions.primaryRegionCode(n) +
                       regions.secondaryRegionCode(n) + regions.tertiaryRegionCode(n));
        h = mix(h, regionNames.numRegions() + regionNames.regionDepth(n) + text(regionNames.regionName(n)) +
                       regionNames.primaryRegionCode(n) + regionNames.secondaryRegionCode(n) + regionNames.tertiaryRegionCode(n));
        h = mix(h, networkNames.numberOfItems() + text(networkNames.languageCode(n)) + text(networkNames.networkName(n)));
        h = mix(h, offsets.numberOfOffsets() + text(offsets.countryCode(n)) + offsets.countryRegionId(n) +
                       static_cast<unsigned>(offsets.localTimeOffsetPolarity(n)) + offsets.localTimeOffset(n) +
                       offsets.dateOfChange(n) + offsets.timeOfChange(n) + offsets.nextTimeOffset(n));
        h = mix(h, static_cast<unsigned>(frequencies.numberOfFrequencies()) + frequencies.centreFrequency(n));
        h = mix(h, extended.numberOfItems() + text(extended.item_description(n)) + text(extended.item_information(n)));
    }
    // These views take a country as well as the bytes, so they are asked again for each code in
    // the list. The views are built inside the loop, so no object carries over from one country to
    // the next.
    for (CountryCode country : {2u, 4u, 8u, 12u, 13u, 0xFFFFu}) {
        NordigLogicalChannelDescriptor nordig(d, country);
        // country() may return null, so it is tested before its first character is read; null
        // counts as 0.
        h = mix(h, nordig.numberOfServices() + nordig.channelListId() + (nordig.country() != nullptr ? nordig.country()[0] : 0u));
        for (unsigned n = 0; n < 3; ++n) h = mix(h, nordig.serviceID(n) + nordig.logicalChannelNumber(n) + nordig.visible(n));
        ContentDescriptor content(d);
        h = mix(h, content.genre() + content.genre_nibble_level1() + content.smartSign() + content.genre(8442, country, 0));
        h = mix(h, content.genre(9018, country, 0) + content.genre(8916, country, 1) + content.genre(4112, country, 0));
        ParentalRatingDescriptor rating(d);
        // The two calls differ only in the last flag, so both settings run for each country.
        h = mix(h, rating.parentalRating(0, country, 0, false) + rating.parentalRating(0, country, 0, true));
        h = mix(h, rating.rawParentalRating(0, country, false));
    }
    h = mix(h, availability.availability() + ServiceRelocatedDescriptor(d).old_serviceId() +
                   ServiceRelocatedDescriptor(d).old_originalNetworkId() + ServiceRelocatedDescriptor(d).old_transportStreamId());
    h = mix(h, PreferredNameIdentifierDescriptor(d).id() + text(BouquetNameDescriptor(d).bouquetName()));
    h = mix(h, text(NetworkNameDescriptor(d).networkName()) + text(DefaultAuthorityDescriptor(d).value()));
    ShortEventDescriptor shortEvent(d);
    h = mix(h, shortEvent.langCode().charArray()[0] + text(shortEvent.name()) + text(shortEvent.text()));
    h = mix(h, extended.this_descriptor_number() + extended.last_descriptor_number() + text(extended.text()) +
                   extended.languageCode().charArray()[0]);
    ComponentDescriptor component(d);
    h = mix(h, component.streamContent() + component.componentType() + component.componentTag() + text(component.text()) +
                   component.langCode().charArray()[0]);
    // The array is filled by the call below and read up to its own size, so a descriptor without
    // identifiers adds nothing to the hash.
    ArrayOfContentIdentifier crids;
    ContentIdentifierDescriptor(d).getContentIdentifiers(crids);
    for (unsigned i = 0; i < crids.size(); ++i) h = mix(h, text(crids[i].crid) + crids[i].type);
    GuidanceDescriptor guidance(d);
    h = mix(h, guidance.guidanceType() + guidance.guidanceMode() + text(guidance.guidanceText()) +
                   guidance.languageCode().charArray()[0]);
    Guidance record;
    h = mix(h, record.set(guidance) + record.kind() + record.text()[0]);
    TerrestrialDeliveryDescriptor terrestrial(d);
    h = mix(h, terrestrial.centreFrequency() + static_cast<unsigned>(terrestrial.bandwidthHz()) + terrestrial.constellation() +
                   terrestrial.hierarchy() + terrestrial.codeRateHP() + terrestrial.codeRateLP() + terrestrial.guardInterval() +
                   static_cast<unsigned>(terrestrial.transmissionModeK()) + terrestrial.otherFrequencies());
    T2DeliverySystemDescriptor t2(d);
    h = mix(h, t2.plpId() + t2.t2SystemId() + t2.tfsFlag() + t2.centreFrequency());
    CableDeliveryDescriptor cable(d);
    h = mix(h, cable.frequency() + cable.modulation() + cable.symbolRate() + cable.fecInner());
    SatelliteDeliveryDescriptor satellite(d);
    h = mix(h, satellite.frequency() + satellite.orbitalPosition() + satellite.orbitalPositionEast() + satellite.polarisation() +
                   satellite.rollOffFactor() + satellite.modulationSystem() + satellite.modulationType() +
                   satellite.symbolRate() + satellite.FEC());
    h = mix(h, frequencies.codingType());
    LinkageDescriptor linkage(d);
    unsigned oui = 0;
    unsigned char tableType = 0;
    // These out parameters are shared by the linkage calls below and start at 0. Each result is
    // used only inside the if of the call that filled it, so values left from an earlier call are
    // not hashed after a failed one.
    unsigned short a = 0, b = 0, c = 0, e = 0;
    zidad_bool simulcast = 0;
    h = mix(h, linkage.transportStreamId() + linkage.originalNetworkId() + linkage.serviceId() + linkage.type());
    if (linkage.ssuOui(oui)) h = mix(h, oui);
    if (linkage.ssuScanLinkage(tableType, a, b)) h = mix(h, tableType + a + b);
    if (linkage.eventLinkage(a, b, c, e, simulcast)) h = mix(h, a + b + c + e + simulcast);
    // Unlike the calls above, this one is not tested for success. The array's size decides how
    // many events are read, and an array left empty skips the loop.
    ArrayOfExtendedEventInfo events;
    linkage.extendedEventLinkage(events);
    for (unsigned i = 0; i < events.size(); ++i) {
        h = mix(h, events[i].targetEventId + events[i].targetIdType + events[i].userDefinedId + events[i].targetServiceId);
    }
    MessageDescriptor message(7, d);
    h = mix(h, message.getMessageId() + message.getMessageLength() + message.getLanguageCode().charArray()[0]);
    // The message pointer is read for exactly the length that the view reports, so this loop
    // depends on getMessage() and getMessageLength() agreeing. A sanitizer can see a length that
    // runs past the bytes because each one is touched.
    for (unsigned i = 0; i < message.getMessageLength(); ++i) h = mix(h, message.getMessage()[i]);
    for (const NetworkChangeNotifyDescriptor::Cell& cell : NetworkChangeNotifyDescriptor(7, d).cells()) {
        h = mix(h, cell.cellIdentifier);
        // This c is the change record and hides the unsigned short c declared above for the
        // linkage calls.
        for (const NetworkChangeNotifyDescriptor::Change& c : cell.changes) {
            h = mix(h, c.networkChangeId + c.networkChangeVersion + c.startTimeOfChange.cTime32() + c.changeDuration + c.receiverCategory +
                           c.changeType + c.messageId + c.tsid + c.onid + c.invariantTSIDPresent);
        }
    }
    h = mix(h, regions.containsLoop() + regionNames.countryCode() + regionNames.languageCode().charArray()[0]);
    ImageIconDescriptor icon(d);
    // Starts at 0 so that a call which leaves it alone makes the loop below do nothing, and data
    // is then never dereferenced.
    unsigned size = 0;
    // The descriptor's own number is passed back as the requested one, so the request matches the
    // descriptor whatever number the input holds.
    const unsigned char* data = icon.iconDataBytes(icon.descriptorNumber(), size);
    for (unsigned i = 0; i < size; ++i) h = mix(h, data[i]);
    h = mix(h, icon.iconId() + icon.lastDescriptorNumber() + icon.iconTransportMode() + icon.hasPosition() +
                   icon.iconCoordinateSystem() + icon.iconHorizontalOrigin() + icon.iconVerticalOrigin() +
                   text(icon.iconType()) + text(icon.iconURL()));
    return h;
}

// Every typed view of one descriptor, entries past the counts included (they must read 0).
unsigned readViews(const Descriptor& d) {
    // The header fields go in first, so descriptors with different tags or lengths usually start
    // from different hashes even when the views below return the same values.
    unsigned h = d.tag() + d.length() + d.tagExtension();
    // One byte shared by the calls below that report success separately from the value. It is
    // hashed only after a call returns true; after a false return it may still hold the value of
    // an earlier call.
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
        // The index n goes past the end for most inputs, and the true or false result is what
        // tells a stored value from a missing one.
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
    // mixInfoExists() is asked only when the third substream is present, and likewise
    // getProfileAndLevel() below only when the AAC type is.
    if (eac3.substream3(b)) h = mix(h, b + eac3.mixInfoExists());
    AACDescriptor aac(d);
    if (aac.aacType(b)) h = mix(h, b + aac.getProfileAndLevel());
    FTAContentManagementDescriptor fta(d);
    h = mix(h, fta.doNotScramble() + fta.controlRemoteAccessOverInternet() + fta.doNotApplyRevocation());
    SupplementaryAudioDescriptor sa(d);
    h = mix(h, sa.mixType() + sa.editorialClassification() + sa.langCodePresent() + sa.langCode().charArray()[0]);
    h = mix(h, readSiViews(d));
    h = mix(h, StreamIdentifierDescriptor(d).componentTag() + DataBroadcastDescriptor(d).id());
    h = mix(h, NordigContentProtectionDescriptor(d).contentProtectionLevel() + ContentProtectionDescriptor(d).cgmsaBits());
    h = mix(h, PrivateDataSpecifierDescriptor(d).value() + CountryAvailabilityDescriptor(d).numberOfCountries());
    return h;
}

// Walks a whole descriptor loop, then repeats the kinds of look-up that callers make by tag, by
// extension and by private data specifier. Used for programme, stream, service and transport
// stream loops, and for the raw input as a bare list, so the list may be empty or cut short.
unsigned readList(const DescriptorList& list) {
    unsigned h = list.length();
    for (DescriptorList::const_iterator it = list.begin(); it != list.end(); ++it) h = mix(h, readViews(it.descriptor()));
    // Occurrences 0 to 2 are asked for although most lists hold fewer. The result of each search
    // goes straight to descriptorAt and length() without a test, so the not-found result has to
    // give a usable descriptor too.
    for (unsigned n = 0; n < 3; ++n) {
        h = mix(h, list.descriptorAt(list.find(0x0Au, n)).length());
        h = mix(h, list.descriptorAt(list.findExtension(0x7Fu, 0x06u, n)).length());
        h = mix(h, list.descriptorAt(list.findPrivate(0u, 0x83u, n)).length());
        // Same tag as the line above but another specifier. The pair checks that a private tag is
        // looked up together with its specifier rather than by the tag alone.
        h = mix(h, list.descriptorAt(list.findPrivate(0x28u, 0x83u, n)).length());
        h = mix(h, PMT::caWalk(list, n).length());
    }
    CountryCode code = 0;
    bool available = false;
    // Both values are hashed only when a country was found. The next call reuses code, and again
    // its value counts only on success.
    if (CountryAvailabilityAccessor::getFirstCountry(list, code, available)) h = mix(h, code + available);
    if (CountryAvailabilityAccessor::getFirstAvailableCountry(list, code)) h = mix(h, code);
    h = mix(h, DataBroadcastAccessor::queryDataBroadcastId(list, 0x0106));
    h = mix(h, ServiceAccessor::type(list) + text(ServiceAccessor::name(list)) + text(ServiceAccessor::provider(list)));
    // Joins the event text over the whole list instead of reading one descriptor, so it needs the
    // list and cannot be part of readViews. Two languages are tried because the text is picked by
    // language; "fre" is the bibliographic form of the French code.
    h = mix(h, text(ExtendedEventDescriptor::fullText(list, LanguageCode("fre"))) +
                   text(ExtendedEventDescriptor::fullText(list, LanguageCode("eng"))));
    return h;
}

// The subtable is built from the section's own pid, extension and network id, so the section
// inserted next belongs to the subtable it meets. Any table id but OTHER_TABLE_ID counts as the
// actual stream, including ids that belong to other tables in the unpatched pass.
unsigned readSdt(const RawSection& raw) {
    SDT sdt(raw.pid(), raw.tidxt(), SDT::originalNetworkId(raw), raw.tid() != SDT::OTHER_TABLE_ID);
    unsigned h = sdt.insert(raw) + sdt.transportStreamId() + sdt.originalNetworkId();
    // The loop ends at once when the insertion left no services, so a refused section still runs
    // the accessors around it.
    for (SDTSubtableConstIterator it = sdt.begin(); it != sdt.end(); ++it) {
        h = mix(h, it.id() + it.EITPresentFollowingStatus() + it.runningStatus() + it.hasScrambledComponents());
        h = mix(h, readList(it.descriptorList()));
        h = mix(h, it.findDescriptor(0x48).length() + it.descriptor(0x5D, 1).length() + it.privateDescriptor(0x89, 0x233A, 0).length());
        h = mix(h, it.extendedDescriptor(0x7F, 0x09, 0).length() + sdt.runningStatus(it));
        // Starts at 0 and is set by getDescriptors. The pointer is read for that many bytes only,
        // which checks the raw loop's pointer and length against each other.
        unsigned n = 0;
        const unsigned char* p = it.getDescriptors(n);
        for (unsigned i = 0; i < n; ++i) h = mix(h, p[i]);
    }
    // Looks up two fixed ids that the input will seldom contain, so this mostly runs the path for
    // an absent service; the length is read from the result without a test.
    h = mix(h, sdt.find(1).length() + sdt.find(0xFFFF).length());
    return h;
}

// Runs the bouquet's own descriptor loop through its named and generic accessors, then the loop of
// each transport stream. Indexes 0 and 1 are both used, so a first and a second occurrence are
// searched.
unsigned readBat(const RawSection& raw) {
    BAT bat(raw.pid(), raw.tidxt());
    unsigned h = bat.insert(raw) + bat.bouquetId();
    h = mix(h, bat.bouquetNameDescriptor().length() + bat.multilingualBouquetNameDescriptor().length());
    h = mix(h, bat.privateDataSpecifierDescriptor().length() + bat.linkageDescriptor(0).length() + bat.linkageDescriptor(1).length());
    h = mix(h, bat.descriptor(0x47, 0).length() + bat.descriptor(0x83, 1).length() + bat.privateDescriptor(0x83, 0, 1).length());
    // The descriptors are passed on without checking that they were found, so readViews also runs
    // over whatever stands for a missing one.
    h = mix(h, readViews(bat.bouquetNameDescriptor()) + readViews(bat.descriptor(0x4A, 0)));
    for (BATSubtableConstIterator it = bat.begin(); it != bat.end(); ++it) {
        h = mix(h, it.transportStreamId() + it.originalNetworkId() + readList(it.descriptors()));
        h = mix(h, it.serviceListDescriptor().length() + it.descriptor(0x41, 1).length() + it.privateDescriptor(0x83, 0x36, 0).length());
        h = mix(h, it.dsmartLogicalChannelDescriptor().length() + it.dsmartServiceOrderListDescriptor().length());
    }
    return h;
}

// Works in the same order as readBat: network loop first, then each transport stream. The flag
// given to the constructor is false only for OTHER_TABLE_ID.
unsigned readNit(const RawSection& raw) {
    NIT nit(raw.pid(), raw.tidxt(), raw.tid() != NIT::OTHER_TABLE_ID);
    unsigned h = nit.insert(raw) + nit.networkId();
    h = mix(h, readViews(nit.networkNameDescriptor()) + readViews(nit.multilingualNetworkNameDescriptor()));
    h = mix(h, nit.eacemStreamIdentifierDescriptor().length() + nit.defaultAuthorityDescriptor().length());
    h = mix(h, readViews(nit.MessageDescriptor(0)) + readViews(nit.networkChangeNotifyDescriptor(0)) + nit.descriptor(0x40, 1).length());
    h = mix(h, nit.privateDescriptor(0x83, 0x28, 0).length() + readViews(nit.linkageDescriptor(0)));
    h = mix(h, readViews(nit.targetRegionDescriptor(0)) + readViews(nit.targetRegionNameDescriptor(0)));
    h = mix(h, nit.defaultAuthorityDescriptor(1).length());
    for (CountryCode country : {4u, 13u, 12u}) {
        // Declared inside the loop so that each country starts with an empty vector; otherwise
        // entries of the previous country could be counted again.
        VectorOfHDSimulcastServiceInformation hd;
        nit.hdSimulcastServiceInformation(country, hd);
        for (unsigned i = 0; i < hd.size(); ++i) h = mix(h, hd[i].serviceId() + static_cast<unsigned>(hd[i].lcn()) + hd[i].visible());
    }
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        h = mix(h, it.transportStreamId() + it.originalNetworkId() + readList(it.descriptors()));
        h = mix(h, it.terrestrialDeliveryDescriptor().length() + it.t2DeliverySystemDescriptor().length());
        h = mix(h, it.satelliteDeliveryDescriptor().length() + it.cableDeliveryDescriptor().length());
        h = mix(h, it.dsmartPrivateSatelliteDeliveryDescriptor().length() + it.dsmartPrivateSatelliteDeliveryDescriptorForDVBS2().length());
        h = mix(h, it.frequencyListDescriptor().length() + it.serviceListDescriptor().length() + it.linkageDescriptor(1).length());
        h = mix(h, it.defaultAuthorityDescriptor().length() + it.targetRegionDescriptor(0).length());
        // The overloads are called with no argument, with a specifier, and with a specifier and an
        // index, since each form is a separate entry point. The other logical channel accessors
        // below are treated the same way.
        h = mix(h, it.logicalChannelDescriptor().length() + it.logicalChannelDescriptor(0x28).length() +
                       it.logicalChannelDescriptor(0x233A, 1).length());
        h = mix(h, it.nordigLogicalChannelDescriptor().length() + it.nordigLogicalChannelDescriptor(0x29).length() +
                       it.nordigLogicalChannelDescriptorRequired(1).length() + it.nordigLogicalChannelDescriptorRequired(0x29, 0).length());
        h = mix(h, it.numericableLogicalChannelDescriptor().length() + it.numericableLogicalChannelDescriptor(0x28).length() +
                       it.numericableLogicalChannelDescriptor(0x28, 1).length() + it.serviceAttributeDescriptor(0x233A).length());
        h = mix(h, it.hdSimulcastLogicalChannelDescriptor(4).length() + it.hdSimulcastLogicalChannelDescriptor(13).length() +
                       it.hdSimulcastLogicalChannelDescriptor(1).length());
    }
    return h;
}

// A fetcher that serves every reference with a few bytes, so the URL path of the icons runs.
class FuzzIconFetcher : public AnyRCTIconFetcher {
public:
    // Answers with the characters of the reference itself and succeeds only for an even length, so
    // inputs reach both the served and the failed outcome. "ab" appends two bytes, while "abc"
    // returns false and leaves the buffer untouched. A failing append also makes the fetch fail.
    bool fetch(const quolt::String& reference, GrowableBuffer& out) override {
        return reference.length() % 2 == 0 && out.append(reference.charArray(), reference.length());
    }
};

// The fetcher is static and registered before the subtable is built, because icon data may be
// asked for through it while the links are read. Each call registers it anew, since the end of the
// function removes it.
unsigned readRct(const RawSection& raw) {
    static FuzzIconFetcher fetcher;
    RCT::registerIconFetcher(&fetcher);
    RCT rct(raw.pid(), raw.tidxt(), RCT::ignoreServiceId(raw));
    unsigned h = rct.insert(raw) + rct.serviceId() + rct.ignoreServiceId();
    for (RCTSubtableConstIterator it = rct.begin(); it != rct.end(); ++it) {
        h = mix(h, it.linkCount());
        // Goes up to four links regardless of linkCount(), so indexes past the last link are tried
        // as well. The record is used only when getLinkInfo returns true, and a new one is made
        // each time so that texts do not pile up.
        for (unsigned n = 0; n < 4; ++n) {
            RCTLinkInfo info;
            if (it.getLinkInfo(n, info)) {
                h = mix(h, static_cast<unsigned>(info.termId) + text(info.mediaUri) + text(info.eventName) + info.iconId);
                for (unsigned i = 0; i < info.texts.size(); ++i) h = mix(h, text(info.texts[i].text));
            }
        }
        // Icon ids 0 to 7 are tried whether or not the section defines them. The buffer and record
        // are hashed even after a failure, so they must stay readable then; iconData may be null
        // and is tested for it.
        for (unsigned icon = 0; icon < 8; ++icon) {
            GrowableBuffer buffer;
            RCTIconInfo info;
            h = mix(h, it.getIconInfo(icon, buffer, info) + buffer.size() + text(info.iconType));
            h = mix(h, static_cast<unsigned>(info.coordinateSystem) + (info.iconData.isNull() ? 0u : info.iconData->length()));
        }
    }
    // Takes the fetcher out again so that code run after this reader does not find it still
    // registered. There is no return between the two registrations, so this line is reached on
    // each normal pass.
    RCT::registerIconFetcher(nullptr);
    return h;
}

// The time tables: UTC and every local time offset descriptor of the loop.
unsigned readTimeTables(const RawSection& raw) {
    // Both classes are built over the same section whatever its table id is, so each also meets
    // the other's layout. Descriptor indexes 0 to 3 are then asked for, present or not.
    TDT tdt(raw);
    TOT tot(raw);
    unsigned h = tdt.length() + tdt.utcTime().cTime32() + tot.length() + tot.utcTime().cTime32();
    for (unsigned n = 0; n < 4; ++n) h = mix(h, readViews(tot.localTimeOffsetDescriptor(n)));
    return h;
}

// The subtable takes its extension from the section itself. Completeness and version are read even
// when the section was refused and the entry loop has nothing to visit.
unsigned readPat(const RawSection& raw) {
    PAT pat(raw.tidxt());
    unsigned h = pat.insert(raw) + pat.isComplete() + pat.version();
    for (PATSubtableConstIterator it = pat.begin(); it != pat.end(); ++it) h = mix(h, it.programNo() + it.pmtPid());
    return h;
}

// The PMT's audio streams as the service runner reads them: languages, offered sources and the
// stream the default preferences choose.
unsigned readAudio(const PMT& pmt) {
    // The parser fills this store from the PMT, and the sources, the loop and the selector below
    // all read from it. It has to outlive chosen, which is compared with the store's end.
    AudioStreamStore store;
    AudioStreamPmtParser(store).parse(pmt);
    ArrayOfAudioSource sources;
    store.getAvailableSources(sources);
    unsigned h = store.size() + sources.size() + store.isAudioDescriptionAvailable();
    for (const Audio::Stream* stream = store.begin(); stream != store.end(); ++stream) h = mix(h, stream->languages().size());
    AudioSelector selector;
    selector.setPreference(Audio::Preferences(LanguageCode("eng")));
    // 8192 lies one above the largest 13-bit PID, 8191, so the selection starts from a value that
    // no stream in the PMT can carry.
    unsigned pid = 8192;
    LanguageCode language("eng");
    const Audio::Stream* chosen = AudioComponentSelector(selector).select(pid, language, store, true);
    // The store's end stands for no choice, so the pointer is compared and not dereferenced.
    // Hashing the comparison also keeps the address out of the result.
    return mix(h, pid + (chosen != store.end()));
}

// Reads the programme loop, then each elementary stream, then hands the same subtable to
// readAudio. The audio step comes last because it needs the section already inserted.
unsigned readPmt(const RawSection& raw) {
    PMT pmt(raw.pid(), raw.tidxt());
    unsigned h = pmt.insert(raw) + pmt.pcrPid();
    h = mix(h, readList(pmt.programmeDescriptors()));
    h = mix(h, pmt.caSystemDescriptor(0).length() + pmt.relatedContentDescriptor().length());
    h = mix(h, pmt.nordigContentProtectionDescriptor().length() + pmt.privateDescriptor(0x83, 0x28).length());
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        // Component tags 0 and 1 are both asked for, although a stream often carries just one
        // stream identifier.
        h = mix(h, it.streamType() + it.pid() + it.componentTag(0) + it.componentTag(1));
        h = mix(h, readList(it.descriptors()));
        unsigned short id = 0;
        unsigned char type = 0;
        long oui = 0;
        // The id, type and oui are hashed only when their call reports success. The index is 0 for
        // the update type and 1 for the oui, so the latter needs a second entry to succeed.
        if (it.dataBroadcastId(id)) h = mix(h, id);
        if (it.dataBroadcastIdSsuUpdateType(0, type)) h = mix(h, type);
        if (it.dataBroadcastIdSsuOui(1, oui)) h = mix(h, static_cast<unsigned>(oui));
        // A stream seldom has all of these descriptors, so readViews is given the missing ones as
        // well, and their fields are read like any other.
        h = mix(h, readViews(it.subtitlingDescriptor()) + readViews(it.languageDescriptor2()));
        h = mix(h, readViews(it.teletextDescriptor()) + readViews(it.teletextDescriptor2()));
        h = mix(h, readViews(it.supplementaryAudioDescriptor()) + it.relatedContentDescriptor().length());
        h = mix(h, it.caSystemDescriptor(1).length() + it.privateDescriptor(0x83, 0).length());
    }
    h = mix(h, readAudio(pmt));
    return h;
}

// Accepts a null pointer with size 0, which is what an empty input gives. The handler is static
// because its address stays registered after the function returns.
unsigned readText(const uint8_t* data, size_t size) {
    static SITextEncodingHandler handler;
    SIText::registerEncodingHandler(&handler);
    unsigned h = 0;
    for (unsigned table : {0u, 1u, 8u}) {
        // The default table is global and set before the text object is made, so the same bytes
        // are decoded under three defaults. It matters for text that does not select a table
        // itself.
        SIText::setDefaultSiTable(table);
        // This local hides the text() helpers inside the loop, which is why the byte lengths are
        // hashed directly.
        SIText text(data, static_cast<unsigned>(size));
        h = mix(h, text.utf8LongName().byteLength() + text.utf8ShortName().byteLength());
    }
    // Restores table 0 after the loop ended on 8. Without it, the EIT readers that follow and the
    // table readers of the next input would decode under 8, and a result would depend on the input
    // before it.
    SIText::setDefaultSiTable(0);
    quolt::String out;
    // The same input is decoded with selector 1 and then 2, and both calls write to one output
    // string.
    h = mix(h, HuffmanDecoder::decode(data, static_cast<unsigned>(size), 1, out) + out.length());
    h = mix(h, HuffmanDecoder::decode(data, static_cast<unsigned>(size), 2, out) + out.length());
    return h;
}

}  // namespace

// Runs the unpatched section first, then the patched ones, then the forms that need no section
// header. An input of any size is accepted, zero included, and the steps that index fixed bytes
// are guarded by a size test.
unsigned fuzzSiReaders(const uint8_t* data, size_t size) {
    // Bounds the time spent on one input. The limit is above the 4096 bytes a section can span, so
    // buffers longer than their section are still tried.
    if (size > 8192) size = 8192;
    // An exact-size copy, so that a sanitizer sees any read past the input.
    std::vector<unsigned char> bytes(data, data + size);
    // An empty vector may return any pointer from data(), so null is chosen explicitly and empty
    // input looks the same on each run.
    const unsigned char* p = bytes.empty() ? nullptr : bytes.data();
    unsigned n = static_cast<unsigned>(size);
    unsigned h = 0;

    // Input that is empty or starts with 0 gets pid 0, where table id 0 belongs; anything else
    // gets 0x100. The size test comes first so that data[0] is not read from an empty input.
    RawSection raw(size > 0 ? (data[0] == 0 ? 0u : 0x100u) : 0u, p, n);
    h = mix(h, raw.crcCheckPasses() + raw.length() + raw.version() + raw.lastSectionNo());
    // All table readers get the same section, whatever its table id says, so each also meets
    // sections meant for another table.
    h = mix(h, readPat(raw));
    h = mix(h, readPmt(raw));
    h = mix(h, readSdt(raw) + readBat(raw));
    h = mix(h, readNit(raw) + readRct(raw));
    h = mix(h, readTimeTables(raw));

    // The same bytes made into a well-formed header of each table, so the loops are reached.
    if (size >= 12) {
        for (unsigned tid : {0x00u, 0x02u, 0x42u, 0x46u, 0x4Au, 0x40u, 0x41u, 0x76u, 0x70u, 0x73u}) {
            // A new copy for each table id, so patches do not build up from one id to the next and
            // the original bytes remain for the list and text passes.
            std::vector<unsigned char> section(bytes);
            // The length field counts the bytes after the first three and is capped at 4093, for a
            // section of 4096 in all. An input of 12 bytes gives 9; one of 5000 gives 4997, cut to
            // 4093.
            unsigned length = n - 3 > 4093 ? 4093 : n - 3;
            section[0] = static_cast<unsigned char>(tid);
            // Bit 0x80 marks the long section syntax, which the time tables 0x70 and 0x73 do not
            // use, so they get 0x30. The low four bits take the top of the length: 4093 is 0x0FFD,
            // so this byte becomes 0xBF and the next 0xFD.
            section[1] = static_cast<unsigned char>((tid == 0x70 || tid == 0x73 ? 0x30 : 0xB0) | (length >> 8));
            section[2] = static_cast<unsigned char>(length);
            // Sets the current/next bit, marking the table as in force now rather than announced
            // for later.
            section[5] |= 0x01;
            // A section number above the last one would contradict itself, so the last is raised
            // to match: 5 of 2 becomes 5 of 5. A consistent pair is left as the input has it.
            if (section[6] > section[7]) section[7] = section[6];
            // Chooses the pid by table id: 0x41 gives 0x10, 0x46 gives 0x11, 0x73 gives 0x14, and
            // 0x02 falls through to 0x100. The range test can come late because the ids named
            // before it are all below 0x70.
            unsigned pid = tid == 0x00                                 ? 0u
                           : tid == 0x42 || tid == 0x46 || tid == 0x4A ? 0x11u
                           : tid == 0x40 || tid == 0x41                ? 0x10u
                           : tid >= 0x70                               ? 0x14u
                                                                       : 0x100u;
            // Passes the full n, not the capped length, so an input over 4096 bytes leaves extra
            // bytes behind the section. The vector is declared in the same pass and outlives this
            // object.
            RawSection fixed(pid, section.data(), n);
            switch (tid) {
                case 0x00:
                    h = mix(h, readPat(fixed));
                    break;
                case 0x02:
                    h = mix(h, readPmt(fixed));
                    break;
                // Both ids go to one reader, which tells actual from other by the id in the
                // section.
                case 0x42:
                case 0x46:
                    h = mix(h, readSdt(fixed));
                    break;
                case 0x4A:
                    h = mix(h, readBat(fixed));
                    break;
                case 0x40:
                case 0x41:
                    h = mix(h, readNit(fixed));
                    break;
                case 0x76:
                    h = mix(h, readRct(fixed));
                    break;
                // Only 0x70 and 0x73 get here. An id added to the list above without its own case
                // would be read as a time table.
                default:
                    h = mix(h, readTimeTables(fixed));
                    break;
            }
        }
    }

    // The whole input, header bytes included, is taken as a descriptor loop. The two calls differ
    // only in the last constructor argument, and for empty input both ends of the range are null.
    h = mix(h, readList(DescriptorList(p, p + n, false)));
    h = mix(h, readList(DescriptorList(p, p + n, true)));
    h = mix(h, readText(p, size));

    // The temporary string ends the three bytes with a zero, which the input itself does not have,
    // and lives until the constructor is done. A zero among the three shortens the code: 'f', 0,
    // 'r' arrives as "f". Shorter input never reads p.
    LanguageCode code(size >= 3 ? std::string(reinterpret_cast<const char*>(p), 3).c_str() : "");
    code.normalise();
    // Room for a three-letter code and its terminator.
    char alias[4];
    h = mix(h, code.convertToNonBiblStr(alias)[0]);
    // Receives the caller's pointer rather than the copy, with the size already cut to at most
    // 8192.
    h = mix(h, fuzzEitSections(data, size));
    return h;
}
