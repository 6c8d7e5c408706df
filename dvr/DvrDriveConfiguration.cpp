/*
 * Joins the drive, folder and file names from the profile settings and hands out the single object
 * that holds them. The folder name and the partition are settled first, because the paths are
 * built from them. A later profile change has no effect until deleteInstance and a new
 * getInstance.
 */
#include "dvr/DvrDriveConfiguration.h"

#include "profile/ProfileAccessors.h"

namespace {
DvrDriveConfiguration* s_instance = nullptr;
}

DvrDriveConfiguration& DvrDriveConfiguration::getInstance() {
    if (s_instance == nullptr) s_instance = new DvrDriveConfiguration();
    return *s_instance;
}

// References obtained from getInstance are invalid after this. Clearing the pointer lets the next
// getInstance build a new object instead of returning the deleted one.
void DvrDriveConfiguration::deleteInstance() {
    delete s_instance;
    s_instance = nullptr;
}

DvrDriveConfiguration::DvrDriveConfiguration() {
    dvrFolderName = "DVR";
    char suffix[256] = {0};
    // An empty or unavailable suffix leaves "DVR". With the suffix "REC2" and the internal drive,
    // dvrPath becomes "0,a:/REC2" and recsPath "0,b:/REC2/RECS", while recsInfoPath stays on the
    // first partition as "0,a:/REC2/RECSINFO".
    if (Profile_GetPvrRecordingsPathSuffix(suffix) && suffix[0] != '\0') dvrFolderName = suffix;
    bool external = Profile_IsExternalHarddiskEnabled() == 1;
    secondPartition = external ? 'a' : 'b';
    const char* second = external ? "0,a:" : "0,b:";
    const char* secondRoot = external ? "0,a:/" : "0,b:/";

    driveNumberText = "0";
    firstPartitionText = "a";
    secondPartitionText = external ? "a" : "b";
    firstDriveSpec = "0,a:";
    secondDriveSpec = second;
    dvrPath = UString("0,a:/") + dvrFolderName;
    dvrPathOnSecond = UString(secondRoot) + dvrFolderName;
    recsFolderName = "RECS";
    recsPath = dvrPathOnSecond + "/RECS";
    recsInfoFolderName = "RECSINFO";
    recsInfoPath = dvrPath + "/RECSINFO";
    storageFolderName = "STORAGE";
    storagePath = dvrPath + "/STORAGE";
    infExtension = "INF";
    adfExtension = "ADF";
    cafExtension = "CAF";
    eifExtension = "EIF";
    recsInfFileName = "RECS.INF";
    recsInfPath = dvrPath + "/RECSINFO/RECS.INF";
    logsFolderName = "LOGS";
    logsPath = dvrPath + "/STORAGE/LOGS";
    bookingsFolderName = "BOOKINGS";
    bookingsPath = dvrPath + "/STORAGE/BOOKINGS";
    bookingsBackupFolderName = "BOOKBKUP";
    bookingsBackupPath = dvrPath + "/STORAGE/BOOKBKUP";
    eitCacheFolderName = "EITCACHE";
    eitCachePath = dvrPath + "/STORAGE/EITCACHE";
    rootName = "ROOT";
    mediaDriveSpec = second;
    picturesFolderName = "PICTURES";
    picturesPath = external ? "0,a:/PICTURES" : "0,b:/PICTURES";
    musicFolderName = "MUSIC";
    musicPath = external ? "0,a:/MUSIC" : "0,b:/MUSIC";
    formatMeFolderName = "FORMATME";
    formatMePath = dvrPath + "/STORAGE/FORMATME";
    timeslipFolderName = "TSLP";
    readmeFileName = "README.TXT";
    readmePath = dvrPath + "/README.TXT";
    speedFileName = "SPEED";
    speedPath = dvrPath + "/SPEED";
    driveNumber = 0;
    firstPartition = 'a';
}
