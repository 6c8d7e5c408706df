#include "slx/selection/CAServiceSelectionParams.h"

#include "slx/descriptors/CableDeliveryDescriptor.h"
#include "slx/descriptors/SatelliteDeliveryDescriptor.h"
#include "slx/descriptors/T2DeliverySystemDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/selection/RadioFrequencyPlans.h"
#include "slx/tables/PMT.h"
#include "slx/tables/RawSection.h"
#include "slx/tables/Subtable.h"

#include <cstring>
#include <new>

namespace {

enum : unsigned {
    SATELLITE_TAG = 0x43,
    CABLE_TAG = 0x44,
    TERRESTRIAL_TAG = 0x5A,
    S2_SATELLITE_TAG = 0x79,
    EXTENSION_TAG = 0x7F,
    T2_EXTENSION = 0x04,
    EXTENSION_13 = 0x0D
};

// A T2 delivery system descriptor of exactly its four header bytes (tag, length, extension, PLP).
const unsigned SHORT_T2_LENGTH = 4;
const unsigned MIN_SATELLITE_FREQUENCY = 1000000;
const unsigned MAX_SATELLITE_FREQUENCY = 15000000;

bool isT2(DescriptorList::const_iterator d) { return d.tag() == EXTENSION_TAG && d.tagExtension() == T2_EXTENSION; }

}  // namespace

CAServiceSelectionParams::CAServiceSelectionParams() : CAServiceSelectionParams(NONE) {}

CAServiceSelectionParams::CAServiceSelectionParams(TuneType type)
    : m_serviceId(0),
      m_locationsLength(0),
      m_locations(nullptr),
      m_pmtSection(nullptr),
      m_tuneType(type),
      m_twoDescriptorLocation(false),
      m_country(CountryIF::OTHER),
      m_locationIndex(0) {}

CAServiceSelectionParams::CAServiceSelectionParams(unsigned serviceId, unsigned locationsLength,
                                                   const unsigned char* locations, const unsigned char* pmtSection)
    : CAServiceSelectionParams(BROADCAST_TUNE) {
    m_serviceId = serviceId;
    m_locationsLength = locationsLength;
    m_locations = locations;
    m_pmtSection = pmtSection;
}

CAServiceSelectionParams::CAServiceSelectionParams(unsigned locationsLength, const unsigned char* locations)
    : CAServiceSelectionParams(TUNE_ONLY) {
    m_locationsLength = locationsLength;
    m_locations = locations;
}

CAServiceSelectionParams::CAServiceSelectionParams(const CAServiceSelectionParams& other)
    : m_serviceId(other.m_serviceId),
      m_locationsLength(other.m_locationsLength),
      m_locations(other.m_locations),
      m_pmtSection(other.m_pmtSection),
      m_tuneType(other.m_tuneType),
      m_twoDescriptorLocation(other.m_twoDescriptorLocation),
      m_country(CountryIF::OTHER),
      m_locationIndex(other.m_locationIndex),
      m_current(other.m_current) {}

CAServiceSelectionParams& CAServiceSelectionParams::operator=(const CAServiceSelectionParams& other) {
    m_serviceId = other.m_serviceId;
    m_locationsLength = other.m_locationsLength;
    m_locations = other.m_locations;
    m_pmtSection = other.m_pmtSection;
    m_tuneType = other.m_tuneType;
    m_twoDescriptorLocation = other.m_twoDescriptorLocation;
    m_locationIndex = other.m_locationIndex;
    m_current = other.m_current;
    return *this;
}

void CAServiceSelectionParams::clear() {
    *this = CAServiceSelectionParams();
}

bool CAServiceSelectionParams::copyData(unsigned size, const unsigned char** locations, const unsigned char** pmtSection) {
    unsigned char* locationsCopy = nullptr;
    if (locations != nullptr && *locations != nullptr && size > 0) {
        locationsCopy = new (std::nothrow) unsigned char[size];
        if (locationsCopy == nullptr) return false;
        memcpy(locationsCopy, *locations, size);
    }
    unsigned char* pmtCopy = nullptr;
    if (pmtSection != nullptr && *pmtSection != nullptr) {
        unsigned pmtLength = ((static_cast<unsigned>((*pmtSection)[1]) & 0x0F) << 8 | (*pmtSection)[2]) + 3;
        pmtCopy = new (std::nothrow) unsigned char[pmtLength];
        if (pmtCopy == nullptr) {
            delete[] locationsCopy;
            return false;
        }
        memcpy(pmtCopy, *pmtSection, pmtLength);
    }
    if (locations != nullptr) *locations = locationsCopy;
    if (pmtSection != nullptr && *pmtSection != nullptr) *pmtSection = pmtCopy;
    return true;
}

void CAServiceSelectionParams::destroyData() {
    delete[] m_locations;
    delete[] m_pmtSection;
    m_locations = nullptr;
    m_pmtSection = nullptr;
}

bool CAServiceSelectionParams::validProgramMapSection() const {
    if (m_pmtSection == nullptr) return false;
    RawSection section(0, m_pmtSection);
    return section.crcCheckPasses() && Subtable::isValidSection(section) && PMT::programNo(section) == m_serviceId;
}

DescriptorList CAServiceSelectionParams::locationList() const {
    if (m_locations == nullptr) return DescriptorList();
    return DescriptorList(m_locations, m_locations + m_locationsLength, false);
}

bool CAServiceSelectionParams::hasCurrentLocation() const {
    return m_current != DescriptorList::const_iterator() && m_current != locationList().end();
}

DescriptorList::const_iterator CAServiceSelectionParams::second() const {
    DescriptorList::const_iterator next = m_current;
    return ++next;
}

bool CAServiceSelectionParams::moveToNextLocationInList() {
    if (m_locationIndex == NO_MORE_LOCATIONS) return false;
    DescriptorList list = locationList();
    if (m_current == DescriptorList::const_iterator()) {
        m_current = list.begin();
    } else {
        ++m_current;
        if (m_twoDescriptorLocation && m_current != list.end()) {
            ++m_current;
            ++m_locationIndex;
        }
    }
    ++m_locationIndex;
    if (m_current == DescriptorList::const_iterator() || m_current == list.end()) {
        m_locationIndex = NO_MORE_LOCATIONS;
        m_twoDescriptorLocation = false;
        return false;
    }
    DescriptorList::const_iterator next = second();
    m_twoDescriptorLocation =
        next != list.end() && ((m_current.tag() == SATELLITE_TAG && next.tag() == S2_SATELLITE_TAG) ||
                               (m_current.tag() == TERRESTRIAL_TAG && isT2(next)));
    return true;
}

int CAServiceSelectionParams::channelOf(unsigned centreFrequency10Hz) const {
    int channel = -1;
    if (!RadioFrequencyPlans(m_country, false).channelHoldingFrequency(centreFrequency10Hz / 100, channel)) return -1;
    return channel;
}

CAServiceSelectionParams::OperationResult CAServiceSelectionParams::checkFirst(DescriptorList::const_iterator d) const {
    switch (d.tag()) {
        case TERRESTRIAL_TAG:
            return channelOf(TerrestrialDeliveryDescriptor(d.descriptor()).centreFrequency()) != -1 ? USABLE : UNUSABLE_2;
        case SATELLITE_TAG: {
            unsigned frequency = SatelliteDeliveryDescriptor(d.descriptor()).frequency();
            return frequency >= MIN_SATELLITE_FREQUENCY && frequency <= MAX_SATELLITE_FREQUENCY ? USABLE : UNUSABLE_2;
        }
        case CABLE_TAG:
        case S2_SATELLITE_TAG: return UNUSABLE_2;
        case EXTENSION_TAG:
            if (isT2(d) && d.length() > SHORT_T2_LENGTH) {
                return channelOf(T2DeliverySystemDescriptor(d.descriptor()).centreFrequency()) != -1 ? USABLE : UNUSABLE_1;
            }
            return UNUSABLE_1;
        default: return NOT_FOUND;
    }
}

CAServiceSelectionParams::OperationResult CAServiceSelectionParams::checkSecond(DescriptorList::const_iterator d) {
    switch (d.tag()) {
        case TERRESTRIAL_TAG:
        case SATELLITE_TAG:
        case CABLE_TAG: return UNUSABLE_2;
        case S2_SATELLITE_TAG: return USABLE;
        case EXTENSION_TAG:
            if (isT2(d)) return d.length() == SHORT_T2_LENGTH ? USABLE : UNUSABLE_2;
            return d.tagExtension() == EXTENSION_13 ? UNUSABLE_1 : NOT_FOUND;
        default: return NOT_FOUND;
    }
}

CAServiceSelectionParams::OperationResult CAServiceSelectionParams::validateCurrentLocation() const {
    OperationResult result = checkFirst(m_current);
    if (result == USABLE && m_twoDescriptorLocation) result = checkSecond(second());
    return result;
}

CAServiceSelectionParams::OperationResult CAServiceSelectionParams::prepareDeliveryDescriptor() {
    if (m_tuneType == TUNE_ONLY) {
        if (!moveToNextLocationInList()) return NOT_FOUND;
        OperationResult result = validateCurrentLocation();
        DescriptorList::const_iterator after = second();
        if (m_twoDescriptorLocation) ++after;
        if (after == locationList().end()) m_locationIndex = NO_MORE_LOCATIONS;
        return result;
    }
    OperationResult result = NOT_FOUND;
    while (moveToNextLocationInList()) {
        result = validateCurrentLocation();
        if (result == USABLE) return USABLE;
    }
    return result;
}

TransportStreamAddress CAServiceSelectionParams::tsAddrFromDeliverySysDesc() const {
    if (!hasCurrentLocation()) return TransportStreamAddress();
    Descriptor first = m_current.descriptor();
    switch (m_current.tag()) {
        case SATELLITE_TAG: {
            SatelliteDeliveryDescriptor satellite(first);
            TransportStreamAddress address(satellite.frequency(), satellite.polarisation() == SatelliteDeliveryDescriptor::LINEAR_HORIZONTAL,
                                           satellite.symbolRate(), -1, static_cast<ZAZ_CodeRate>(satellite.FEC()),
                                           static_cast<ZAZ_Constellation>(satellite.modulationType()), ZAZ_NETWORK_DVBS);
            if (m_twoDescriptorLocation) address.setNetworkType(NETWORK_SATELLITE);
            return address;
        }
        case CABLE_TAG: {
            CableDeliveryDescriptor cable(first);
            return TransportStreamAddress(cable.frequency(), cable.symbolRate(), 8000u, static_cast<ModulationType>(cable.modulation()));
        }
        case TERRESTRIAL_TAG: {
            int channel = channelOf(TerrestrialDeliveryDescriptor(first).centreFrequency());
            if (channel == -1) return TransportStreamAddress();
            TransportStreamAddress address(channel);
            DescriptorList::const_iterator next = second();
            if (m_twoDescriptorLocation && next.length() == SHORT_T2_LENGTH) {
                address.setPlpId(T2DeliverySystemDescriptor(next.descriptor()).plpId());
            }
            return address;
        }
        case EXTENSION_TAG: {
            if (!isT2(m_current) || m_current.length() <= SHORT_T2_LENGTH) return TransportStreamAddress();
            T2DeliverySystemDescriptor t2(first);
            int channel = channelOf(t2.centreFrequency());
            if (channel == -1) return TransportStreamAddress();
            TransportStreamAddress address(channel);
            address.setPlpId(t2.plpId());
            return address;
        }
        default: return TransportStreamAddress();
    }
}

void CAServiceSelectionParams::getSatelliteParamsFromDeliverySysDesc(SatelliteParamsCallback callback, void* userData) const {
    if (callback == nullptr) return;
    if (!hasCurrentLocation() || m_current.tag() != SATELLITE_TAG) {
        callback(0, NO_POLARISATION, 0, 0, userData);
        return;
    }
    SatelliteDeliveryDescriptor satellite(m_current.descriptor());
    int position = static_cast<int>(satellite.orbitalPosition());
    if (satellite.orbitalPositionEast() == 0) position = -position;
    unsigned bits = satellite.polarisation();
    PolarisationType polarisation = bits <= CIRCULAR_RIGHT ? static_cast<PolarisationType>(bits) : NO_POLARISATION;
    callback(position, polarisation, satellite.frequency(), satellite.symbolRate(), userData);
}

unsigned CAServiceSelectionParams::sizeOfDeliverySystemLocationDescription() const {
    if (!hasCurrentLocation()) return 0;
    unsigned size = m_current.length();
    if (m_twoDescriptorLocation) size += second().length();
    return size;
}

bool CAServiceSelectionParams::copyDeliverySystemLocationDescription(unsigned char* buffer) const {
    unsigned size = sizeOfDeliverySystemLocationDescription();
    if (size == 0 || buffer == nullptr) return false;
    memcpy(buffer, m_current.body(), size);
    return true;
}
