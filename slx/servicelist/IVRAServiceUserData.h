// IVRAServiceUserData: the application's own block of data about one service, stored with the
// service's record in the application's list. The application makes it (AnyServiceUserDataFactory)
// and gives it its bytes when the list is read; the list asks for them when it is saved.
#ifndef SLX_IVRASERVICEUSERDATA_H
#define SLX_IVRASERVICEUSERDATA_H

#include "utilities/CountedPointer.h"

class IVRAServiceUserData {
public:
    virtual ~IVRAServiceUserData() {}
    // Fills the buffer of size bytes; negative on failure.
    virtual int write(unsigned char* buffer, unsigned size) = 0;
    // Takes its state from the buffer of size bytes; negative on failure.
    virtual int read(const unsigned char* buffer, unsigned size) = 0;
};

// The user data of a service, shared between the copies of its record.
QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfIVRAServiceUserData, IVRAServiceUserData);

#endif
