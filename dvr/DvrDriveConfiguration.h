// DvrDriveConfiguration: the recording drive's numbers, partition letters, folder names and
// paths (the DVR module's drive specifications "0,a:/..."), built once from the profiles: the DVR
// folder is "DVR" or the software profile's recordings path suffix; the recordings and media
// live on partition "b" of the internal drive, or on "a" with an external drive.
#ifndef DVR_DVRDRIVECONFIGURATION_H
#define DVR_DVRDRIVECONFIGURATION_H

#include "utilities/UString.h"

#include <cstdint>

class DvrDriveConfiguration {
public:
    // Created on the first call (during start-up, on one thread).
    static DvrDriveConfiguration& getInstance();
    static void deleteInstance();

    uint8_t driveNumber;
    char firstPartition;
    char secondPartition;
    UString driveNumberText, firstPartitionText, secondPartitionText, firstDriveSpec, secondDriveSpec;
    UString dvrFolderName, dvrPath, dvrPathOnSecond;
    UString recsFolderName, recsPath, recsInfoFolderName, recsInfoPath;
    UString storageFolderName, storagePath;
    UString infExtension, adfExtension, cafExtension, eifExtension;
    UString recsInfFileName, recsInfPath;
    UString logsFolderName, logsPath, bookingsFolderName, bookingsPath, bookingsBackupFolderName, bookingsBackupPath;
    UString eitCacheFolderName, eitCachePath, rootName, mediaDriveSpec;
    UString picturesFolderName, picturesPath, musicFolderName, musicPath;
    UString formatMeFolderName, formatMePath, timeslipFolderName;
    UString readmeFileName, readmePath, speedFileName, speedPath;

private:
    DvrDriveConfiguration();
};

#endif
