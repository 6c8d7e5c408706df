// The records of an announced update that the software update host functions and the
// notifiers exchange: its texts and its download schedules.
#ifndef UPDATE_DIRUSOFTWAREUPDATERECORDS_H
#define UPDATE_DIRUSOFTWAREUPDATERECORDS_H

#include <cstdint>

// One text of an update: ISO 639-2 language, length and bytes (not terminated, not owned).
struct DIRU_SoftwareUpdateMessageText {
    char language[4];
    uint32_t length;
    const unsigned char* text;
};

// The unit of a schedule's period, duration and cycle time.
enum DIRU_SoftwareUpdateTimeUnit {
    DIRU_TIME_UNIT_SECONDS = 0,
    DIRU_TIME_UNIT_MINUTES = 1,
    DIRU_TIME_UNIT_HOURS = 2,
    DIRU_TIME_UNIT_DAYS = 3
};

// One announced download window: start and end as broadcast (16-bit MJD, BCD hhmmss), whether it
// is the last one and whether it repeats, then the period, duration and estimated cycle time,
// each a value and its unit.
struct DIRU_SoftwareUpdateSchedule {
    unsigned char startDateTime[5];
    unsigned char endDateTime[5];
    uint8_t finalAvailability;
    uint8_t periodicityFlag;
    uint8_t period;
    DIRU_SoftwareUpdateTimeUnit periodUnit;
    uint8_t duration;
    DIRU_SoftwareUpdateTimeUnit durationUnit;
    uint8_t estimatedCycleTime;
    DIRU_SoftwareUpdateTimeUnit estimatedCycleTimeUnit;
};

#endif
