// CAServiceSelectionParams: the conditional-access part of a service selection. In this receiver
// every selection carries the default record (tune type 0, no descriptors, no PMT), so no
// selection takes a CA-directed path. The other forms hold a CA module's tune request: a service
// with the delivery-system descriptors that locate its multiplex and optionally its PMT (a
// broadcast tune), or a multiplex alone (tune only). The record walks the descriptors location
// by location, checks each, gives the address of the current one and its satellite data, and
// checks the supplied PMT.
//
// A location is one descriptor, or two: a satellite delivery descriptor (0x43) followed by an S2
// satellite delivery descriptor (0x79), or a terrestrial delivery descriptor (0x5A) followed by a
// T2 delivery system descriptor (0x7F, extension 4). A loop whose descriptors do not tile its
// length exactly has no location.
//
// The record does not own the descriptor and PMT bytes: whoever holds the request frees them
// with destroyData() (copyData makes such copies). Copies share the pointers.
#ifndef SLX_CASERVICESELECTIONPARAMS_H
#define SLX_CASERVICESELECTIONPARAMS_H

#include "slx/core/CountryIF.h"
#include "slx/core/TransportStreamAddress.h"
#include "slx/descriptors/DescriptorList.h"

class CAServiceSelectionParams {
public:
    enum TuneType { NONE = 0, KNOWN_SERVICE = 1, BROADCAST_TUNE = 2, TUNE_ONLY = 3 };
    // The check of a location: 0 usable; 1 and 2 unusable (by the table of checks in
    // validateCurrentLocation); 3 unknown, or no location left.
    enum OperationResult { USABLE = 0, UNUSABLE_1 = 1, UNUSABLE_2 = 2, NOT_FOUND = 3 };
    // A satellite descriptor's polarisation bits, 4 for none.
    enum PolarisationType { LINEAR_HORIZONTAL = 0, LINEAR_VERTICAL = 1, CIRCULAR_LEFT = 2, CIRCULAR_RIGHT = 3, NO_POLARISATION = 4 };
    enum : unsigned char { NO_MORE_LOCATIONS = 255 };

    typedef void (*SatelliteParamsCallback)(int orbitalPosition, PolarisationType polarisation, unsigned frequency,
                                            unsigned symbolRate, void* userData);

    CAServiceSelectionParams();
    explicit CAServiceSelectionParams(TuneType type);
    // A broadcast tune: the service, its locations and optionally its PMT section.
    CAServiceSelectionParams(unsigned serviceId, unsigned locationsLength, const unsigned char* locations,
                             const unsigned char* pmtSection);
    // A tune only: the locations of a multiplex.
    CAServiceSelectionParams(unsigned locationsLength, const unsigned char* locations);
    // Copies pointers, tune type, flags and position; the copy's country is not set.
    CAServiceSelectionParams(const CAServiceSelectionParams& other);
    // The same, keeping this record's country.
    CAServiceSelectionParams& operator=(const CAServiceSelectionParams& other);

    // Every field back to the default except the country.
    void clear();
    // Replaces the caller's pointers with fresh copies: size bytes of locations and, when a PMT
    // is given, the whole section. False, nothing kept, when memory runs out.
    static bool copyData(unsigned size, const unsigned char** locations, const unsigned char** pmtSection);
    // Frees the descriptor and PMT bytes and forgets them.
    void destroyData();

    TuneType getTuneType() const { return m_tuneType; }
    bool broadcastTune() const { return m_tuneType == BROADCAST_TUNE; }
    bool tuningToKnownService() const { return m_tuneType == KNOWN_SERVICE; }
    unsigned serviceId() const { return m_serviceId; }
    // Descriptors consumed so far; 255 once the loop is exhausted.
    unsigned char nextDeliveryDescriptorIndex() const { return m_locationIndex; }
    bool programMapSectionAvailable() const { return m_pmtSection != nullptr; }
    const unsigned char* pmt() const { return m_pmtSection; }
    CountryCode getCountry() const { return m_country; }
    void setCountry(CountryCode country) { m_country = country; }

    // The supplied PMT passes its CRC, is a valid section and is the requested service's.
    bool validProgramMapSection() const;
    // Moves to the next usable location: a tune only takes the next location whatever its check;
    // the other requests skip locations until one is usable.
    OperationResult prepareDeliveryDescriptor();
    // The address of the current location; the invalid default address when there is none or
    // it names no channel of the country's plan.
    TransportStreamAddress tsAddrFromDeliverySysDesc() const;
    // Calls callback once: with the orbital position (tenths of a degree, east positive),
    // polarisation, frequency (kHz) and symbol rate (ksymbol/s) of a satellite location, else
    // with 0, 4, 0, 0.
    void getSatelliteParamsFromDeliverySysDesc(SatelliteParamsCallback callback, void* userData) const;
    // The bytes of the current location (one or both descriptors); 0 / false when none.
    unsigned sizeOfDeliverySystemLocationDescription() const;
    bool copyDeliverySystemLocationDescription(unsigned char* buffer) const;
    bool validateOptionalDescriptors() const { return false; }

private:
    DescriptorList locationList() const;
    bool hasCurrentLocation() const;
    DescriptorList::const_iterator second() const;
    bool moveToNextLocationInList();
    OperationResult validateCurrentLocation() const;
    OperationResult checkFirst(DescriptorList::const_iterator d) const;
    static OperationResult checkSecond(DescriptorList::const_iterator d);
    // The channel of the country's plan holding a centre frequency in 10 Hz units, or -1.
    int channelOf(unsigned centreFrequency10Hz) const;

    unsigned m_serviceId;
    unsigned m_locationsLength;
    const unsigned char* m_locations;
    const unsigned char* m_pmtSection;
    TuneType m_tuneType;
    bool m_twoDescriptorLocation;
    CountryCode m_country;
    unsigned char m_locationIndex;
    DescriptorList::const_iterator m_current;  // the default iterator before the first move
};

#endif
