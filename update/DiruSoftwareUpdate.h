// The applicability and detection host functions of software update (trace module
// "slx/diru_software_update"): whether a described update applies to this receiver, and the
// report of an update found on the internet to the internet update monitor.
#ifndef UPDATE_DIRUSOFTWAREUPDATE_H
#define UPDATE_DIRUSOFTWAREUPDATE_H

#include "update/DiruSoftwareUpdateRecords.h"
#include "update/DiruZephrin.h"

#include <cstdint>

// An update as a download control file describes it.
struct DIRU_SoftwareUpdateDescription {
    uint32_t oui;
    int32_t modelId;
    int32_t version;
    const char* const* customers;
    unsigned customerCount;
    const char* const* countries;
    unsigned countryCount;
    const char* const* deviceIds;
    unsigned deviceIdCount;
    int32_t versionRangeMin;
    int32_t versionRangeMax;
};

// The receiver's country as the two-letter code of the country table; registered by the control
// task at start-up. Without one, a description that names countries applies nowhere.
using DIRU_CountryCodeSource = const char* (*)(void);
void DIRU_SoftwareUpdateSetCountrySource(DIRU_CountryCodeSource source);

// Kinds 0 to 2 as the porting layer's modes; any other kind never applies. With countries the
// description applies only where one equals the receiver's code.
bool DIRU_SoftwareUpdateIsDescriptionApplicable(unsigned kind, const DIRU_SoftwareUpdateDescription* description,
                                                bool modelIdGiven, bool flag);
// An update announced on the tuner's multiplex: to the over-air update monitor. Download type 0
// is none; 1 automatic, 2 the user must agree.
void DIRU_SoftwareUpdateDetected(int tunerId, int downloadType, unsigned version, unsigned textCount,
                                 const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                 const DIRU_SoftwareUpdateSchedule* schedules);
// An update found on an update server: to the internet update monitor.
void DIRU_WebSoftwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                    const DIRU_SoftwareUpdateMessageText* texts);

#endif
