/*
 * Answers from constant tables and, for cable, satellite and recording, from the profile settings
 * read at the time of the call. The object has no state. An answer travels through the output
 * pointer while the return value stays 0, so a caller cannot tell an unknown name from an
 * unsupported one.
 */
#include "ooif/DavedCapabilities.h"

#include "profile/ProfileAccessors.h"

#include <cstring>

namespace {

const char kCapabilities[] =
    "<profilelist><parentalcontrol schemes=\"dvb-si urn:mpeg:mpeg7:cs:MPAAParentalRatingCS:2001\">true</parentalcontrol>"
    "<recording manageRecordings=\"all\">true</recording><video_profile type=\"application/vnd.oipf.ContentAccessStreaming+xml\"/>"
    "<video_profilename=\"TS_MPEG2_SD_25_AC3 TS_AVC_HD_25_HEAAC\"type=\"video/mpeg\" DRMSystemID=\"urn:dvb:casystemid:19188\"transport=\"rtsp-rtp-udp\"/>"
    "<video_profilename=\"MP4_MPEG2_SD_25_AC3 MP4_AVC_HD_25_HEAAC\"type=\"video/mp4\"transport=\"http-get\"/>"
    "<video_profilename=\"TS_AVC_HD_25_HEAAC\"type=\"application/x-dtcp1\"DRMSystemID=\"urn:dvb:casystemid:12348\"transport=\"http-get\"/>"
    "<audio_profile name=\"MPEG1_L3\" type=\"audio/mpeg\" transport=\"http-get\"/></profilelist>";

// Neither argument may be null; the callers check first. The comparison is exact, including case.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

}  // namespace

int DavedCapabilities::getXmlCapabilities(const char** out) const {
    // Points at static storage: the text stays valid as long as the program runs and must not be
    // freed or changed.
    if (out) *out = kCapabilities;
    return 0;
}

// A name that matches none of those listed gives 0. For example, "+DVB_S2" gives 1 while satellite
// support is enabled, and "+dvb_s2" gives 0.
int DavedCapabilities::hasCapability(const char* name, int* out) const {
    if (!out) return 0;
    *out = 0;
    // Checked after the output has been cleared, so a null name reads as not supported.
    if (!name) return 0;
    if (is(name, "+ANA") || is(name, "+DVB_T") || is(name, "+DVB_T2"))
        *out = 1;
    else if (is(name, "+DVB_C") || is(name, "+DVB_C2"))
        *out = Profile_GetCableSupportEnabled() ? 1 : 0;
    else if (is(name, "+DVB_S") || is(name, "+DVB_S2"))
        *out = Profile_GetSatelliteSupportEnabled() ? 1 : 0;
    else if (is(name, "+PVR"))
        *out = Profile_IsPVRFeaturesEnabled() ? 1 : 0;
    return 0;
}

int DavedCapabilities::getExtraSDVideoDecodes(double* out) const {
    if (out) *out = 1;
    return 0;
}

int DavedCapabilities::getExtraHDVideoDecodes(double* out) const {
    if (out) *out = 1;
    return 0;
}

int DavedCapabilities::isObjectSupported(const char* mimeType, int* out) const {
    // The whole list of supported types; a new one needs just an entry here. The match is exact,
    // so a type with parameters, such as "video/mp4;codecs=x", gives 0.
    static const char* const kObjects[] = {
        "application/oipfApplicationManager", "application/oipfConfiguration", "application/oipfCapabilities",
        "application/oipfDrmAgent", "application/oipfParentalControlManager", "application/oipfDownloadTrigger",
        "application/oipfDownloadManager", "application/oipfRecordingScheduler", "application/oipfCodManager",
        "application/oipfGatewayInfo", "application/oipfSearchManager", "application/oipfIMS", "video/broadcast",
        "video/mpeg", "video/mp4", "video/mpeg4", "video/H264"};
    if (!out) return 0;
    *out = 0;
    for (const char* object : kObjects)
        if (mimeType && is(mimeType, object)) *out = 1;
    return 0;
}
