// DemoServiceUserData: what the application keeps of its own about one service, stored with the
// service in the application's list: four bytes, a little-endian word whose bit 0 is the lock
// and bits 1 to 5 membership of favourite lists 0 to 4. All zero: unlocked and in no list.
#ifndef APP_SERVICELISTVIEWS_DEMOSERVICEUSERDATA_H
#define APP_SERVICELISTVIEWS_DEMOSERVICEUSERDATA_H

#include "slx/servicelist/IVRAServiceUserData.h"

class DemoServiceUserData : public IVRAServiceUserData {
public:
    enum : int { ID = 1, SIZE = 4, FAVOURITE_LISTS = 5 };

    int write(unsigned char* buffer, unsigned size) override;
    // Takes the flags from the first four bytes (bits beyond the six flags are dropped); a
    // shorter buffer fails and leaves the flags clear.
    int read(const unsigned char* buffer, unsigned size) override;

    bool locked() const { return (m_flags & LOCK) != 0; }
    void setLocked(bool locked);
    // False for a list outside 0 to 4.
    bool inFavouriteList(int list) const;
    void setInFavouriteList(int list, bool member);
    unsigned flags() const { return m_flags; }

private:
    enum : unsigned { LOCK = 0x1, FAVOURITE_SHIFT = 1, ALL_FLAGS = 0x3F };
    unsigned m_flags = 0;
};

#endif
