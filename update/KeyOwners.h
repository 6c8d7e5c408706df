// KeyOwners: the signing authorities found so far in one authentication, against the number
// that must sign (asked of the host when built and on initFoundNone()).
#ifndef UPDATE_KEYOWNERS_H
#define UPDATE_KEYOWNERS_H

#include <cstdint>
#include <vector>

class KeyOwners {
public:
    KeyOwners();
    // True when E ids are recorded (or E is 0).
    bool allFound() const { return m_found.size() >= m_expected; }
    bool ownerIdFound(uint32_t id) const;
    // Adds the id unless it is present or E ids are recorded.
    void markOwnerIdAsFound(uint32_t id);
    // Asks E again and empties the record.
    void initFoundNone();
    unsigned expected() const { return m_expected; }

private:
    unsigned m_expected;
    std::vector<uint32_t> m_found;
};

#endif
