// Profile data files: loading the profile images "hwprofile", "swprofile" and the language
// profile from the receiver's file system, and attaching the start-up profiles to the store.
#ifndef PORTING_SYSTEM_ZAZ_PROFILE_DATA_H
#define PORTING_SYSTEM_ZAZ_PROFILE_DATA_H

#include "profile/ROMProfile.h"

// Loads the image of a profile into one heap buffer (malloc): the whole file, byte for byte.
// Null when the file is missing or cannot be read. loadedSize, when given, receives the buffer's
// length. The contents are not looked at; the store checks them when the image is attached.
ROMProfileHeader* ZAZ_LoadProfileData(const char* profileName, unsigned long* loadedSize = nullptr);

// Releases the image *image points to, when both are non-null; *image is left as it was.
void ZAZ_ReleaseProfileData(ROMProfileHeader** image);

// Checks the profile files: not supported, always the file layer's general failure (13).
int ZAZ_CheckProfileFiles(void* anything);

// Replaces the file `fileName` of the browser folder "/root/rootfs_frequent_rw/browser" by the
// file of that name in a folder of a USB drive (usbFolder in drive form, "1,a:/update"), first
// saving the current file into the drive folder's "profile_backup". Every copy runs without a
// shell, so names are copied as names whatever they hold; a file name that would leave its
// folder, by ".." or through a link on the drive (the update file, the backup folder or the
// backup file), is refused (7) before anything is copied. The status query's code of the drive's file (0 after an update, 1 when
// it is not on the drive), or 13 when the update copy failed.
int copyFileFromUsbToFlash(const char* usbFolder, const char* fileName);
// The same, as the start-up URL file's update.
int zaz_CopyFromUsbUrlStartupFile(const char* usbFolder, const char* fileName);

// Start-up: loads "hwprofile" and then "swprofile", wraps each image in a ROMProfile without a
// copy and attaches it to the profile store. Each profile loads on its own: a missing file is
// reported by the profile's name and the other profile still loads; an image the store refuses
// is reported with what is wrong with it and dropped. Every accessor of a profile that is
// not attached answers with its default. True when both profiles are attached.
bool zaz_AttachStartupProfiles(void);

#endif
