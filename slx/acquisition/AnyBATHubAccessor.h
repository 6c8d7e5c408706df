// AnyBATHubAccessor: the BATs the SDT and BAT hub has published.
#ifndef SLX_ANYBATHUBACCESSOR_H
#define SLX_ANYBATHUBACCESSOR_H

#include "slx/acquisition/BATEntry.h"

class AnyBATHubAccessor {
public:
    // A copy of the bouquet's entry; false (entry untouched) when there is none.
    virtual bool getBAT(unsigned bouquetId, BATEntry& entry) const = 0;
    // Clears the array and appends a copy of every published entry.
    virtual void getBATs(ArrayOfBATEntry& entries) const = 0;
    virtual ~AnyBATHubAccessor() {}
};

#endif
