// FreeviewPlayback::CridLocationProvider: the UI's look-up of one CRID (or "dvb://" locator) in
// the location data source: the locations of a programme, or the CRIDs of a group, in one short
// resolution phase on the caller's thread.
#ifndef BOOKING_SYSTEM_CRIDLOCATIONPROVIDER_H
#define BOOKING_SYSTEM_CRIDLOCATIONPROVIDER_H

#include "slx/guide/ArrayOfUString.h"

class AnyLocationDataSource;

class AnyCridLocationProvider {
public:
    virtual ~AnyCridLocationProvider() {}
    virtual bool getLocations(const char* text, ArrayOfUString& out) = 0;
};

namespace FreeviewPlayback {

class CridLocationProvider : public AnyCridLocationProvider {
public:
    explicit CridLocationProvider(AnyLocationDataSource& source) : m_source(source) {}
    // Appends the texts the source resolves the CRID to; a "dvb://" text is looked up in lower
    // case. False when no phase could start.
    bool getLocations(const char* text, ArrayOfUString& out) override;

private:
    AnyLocationDataSource& m_source;
};

}  // namespace FreeviewPlayback

#endif
