// CountryChangeMessage (message 2048, private to the service finder's queue): the country whose
// numbering rules the finder applies from now on.
#ifndef SLX_COUNTRYCHANGEMESSAGE_H
#define SLX_COUNTRYCHANGEMESSAGE_H

#include "slx/core/CountryIF.h"
#include "utilities/AnyMessage.h"

class CountryChangeMessage : public AnyMessage {
public:
    static constexpr int MessageType = 2048;

    explicit CountryChangeMessage(CountryCode country) : m_country(country) {}
    int type() const override { return MessageType; }
    CountryCode country() const { return m_country; }

private:
    CountryCode m_country;
};

#endif
