// LNBInfoWithOrbitalPosition: which configured LNB looks at which orbital position (tenths of
// a degree, positive east and negative west); the satellite fast scan picks the LNB of a
// transponder's satellite delivery descriptor from an array of these.
#ifndef SLX_LNBINFOWITHORBITALPOSITION_H
#define SLX_LNBINFOWITHORBITALPOSITION_H

#include "utilities/TypedArray.h"

class LNBInfoWithOrbitalPosition {
public:
    LNBInfoWithOrbitalPosition(int lnbId, int orbitalPosition) : m_lnbId(lnbId), m_orbitalPosition(orbitalPosition) {}

    int lnbId() const { return m_lnbId; }
    int orbitalPosition() const { return m_orbitalPosition; }

private:
    int m_lnbId;
    int m_orbitalPosition;
};

QUOLT_DECLARE_ARRAY(ArrayOfLNBInfoWithOrbitalPosition, LNBInfoWithOrbitalPosition);

#endif
