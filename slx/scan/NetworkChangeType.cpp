/*
 * Looks a change type up in a table of sixteen names whose order must match the enumerator values
 * 0 to 15; 9 gives "majorFrequency", while -1 or 16 gives an empty string.
 */
#include "slx/scan/NetworkChangeType.h"

const char* networkChangeTypeName(int type) {
    static const char* const names[] = {"messageOnly",        "minorDefault",       "minorMultiplexRemoved", "minorServiceChanges",
                                        "reservedMinorType1", "reservedMinorType2", "reservedMinorType3",    "reservedMinorType4",
                                        "majorDefault",       "majorFrequency",     "majorCoverageChange",   "majorMultiplexAdded",
                                        "reservedMajorType1", "reservedMajorType2", "reservedMajorType3",    "reservedMajorType4"};
    return type >= 0 && type < 16 ? names[type] : "";
}
