/*
 * Looks one text up in the location data source, between starting and ending a resolution phase,
 * and appends copies of the strings found to the caller's array.
 */
#include "booking_system/CridLocationProvider.h"

#include "booking_system/AnyLocationDataSource.h"

#include <cctype>
#include <cstring>
#include <string>

bool FreeviewPlayback::CridLocationProvider::getLocations(const char* text, ArrayOfUString& out) {
    if (text == nullptr || !m_source.startResolutionPhase()) return false;
    std::string copy(text);
    if (copy.compare(0, 6, "dvb://") == 0) {
        for (char& c : copy) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    AnyLocationDataSource::ResolutionType type = AnyLocationDataSource::RESOLUTION_UNKNOWN;
    LocationStatus status = -1;
    bool located = false;
    LocationAcquire acquire = 0;
    ArrayOfUString* results = nullptr;
    if (m_source.resolveCrid(copy.c_str(), type, status, located, acquire, &results) && results != nullptr) {
        for (const UString& s : *results) out.push_back(s);
    }
    // An unresolved text still ends the phase and returns its outcome, so true does not mean that
    // anything was appended.
    return m_source.endResolutionPhase();
}
