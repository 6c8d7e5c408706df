/*
 * Equality settles depth and country first, so the depth tests that follow hold for both regions
 * alike.
 */
#include "slx/descriptors/TargetRegion.h"

bool TargetRegion::operator==(const TargetRegion& other) const {
    if (m_depth != other.m_depth || m_country != other.m_country) return false;
    if (m_depth >= 1 && m_primary != other.m_primary) return false;
    if (m_depth >= 2 && m_secondary != other.m_secondary) return false;
    if (m_depth >= 3 && m_tertiary != other.m_tertiary) return false;
    return true;
}
