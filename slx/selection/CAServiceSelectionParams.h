// CAServiceSelectionParams: the conditional-access part of a service selection: the tune type a
// CA module asked for and the service it named. In this receiver every selection carries the
// default record (tune type 0, no service), so no selection takes a CA-directed path; the
// delivery-descriptor walk of a CA module's tune request comes with tuner control.
#ifndef SLX_CASERVICESELECTIONPARAMS_H
#define SLX_CASERVICESELECTIONPARAMS_H

#include "slx/core/CountryIF.h"

class CAServiceSelectionParams {
public:
    enum TuneType { NONE = 0, KNOWN_SERVICE = 1, BROADCAST_TUNE = 2, TUNE_ONLY = 3 };

    CAServiceSelectionParams() : m_serviceId(0), m_tuneType(NONE), m_country(CountryIF::OTHER) {}
    explicit CAServiceSelectionParams(TuneType type) : m_serviceId(0), m_tuneType(type), m_country(CountryIF::OTHER) {}

    TuneType getTuneType() const { return m_tuneType; }
    bool broadcastTune() const { return m_tuneType == BROADCAST_TUNE; }
    bool tuningToKnownService() const { return m_tuneType == KNOWN_SERVICE; }
    unsigned serviceId() const { return m_serviceId; }
    CountryCode getCountry() const { return m_country; }
    void setCountry(CountryCode country) { m_country = country; }

private:
    unsigned m_serviceId;
    TuneType m_tuneType;
    CountryCode m_country;
};

#endif
