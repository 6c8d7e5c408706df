// Flash file backups and the language-profile folder.
//
// The receiver saves the settings it keeps in "/root/rootfs_frequent_rw/flash_files/", with the
// browser's home folder, into one tar archive; it can tell whether the archive exists, restore it
// and clear it. When the flash has a partition named "backup" the archive lies on a UBI volume of
// that partition ("/tmp/backup/backup.tar"), mounted only while an operation runs; otherwise it is
// "/root/rootfs_rarely_rw/backup.tar". The NVRAM block files beside the settings folder are not
// part of the archive.
//
// A restore unpacks the archive aside first and puts the settings in place only when it unpacked
// whole, so a missing or damaged archive leaves the current settings as they are. Only a backup
// or a clear (which write the volume) re-create a backup volume that cannot be mounted; a check or
// restore that cannot mount it gives up and leaves it as it is.
#ifndef PORTING_SYSTEM_ZAZ_FS_BACKUP_H
#define PORTING_SYSTEM_ZAZ_FS_BACKUP_H

// 1 when the archive was written, else 0 (the arguments are not used). The previous archive is
// replaced only by a complete new one.
int ZAZ_FsBackupFlashFiles(int unused1, int unused2);
// 1 when the archive was unpacked and the settings replaced, else 0 (the arguments are not used).
int ZAZ_FsLoadFromBackup(int unused1, int unused2);
// 1 when the archive exists, else 0.
int ZAZ_FsBackUpFileExists(void);
// 1 when the browser-home mark is gone and the backup volume's contents were removed (or there
// is no backup volume), else 0.
int ZAZ_FsClearBackedkupFlashFiles(void);

// Fills the writable language-profile folder from "/root/lang_profile" when it is missing: the
// copy's status, or 0 when the folder exists.
int ZAZ_CopyLangProfileToMntPoint(void);
// Removes the writable language-profile folder: the removal's status, or the status query's code
// when the folder is missing.
int ZAZ_RemoveProfileFolderFromMntPoint(void);

// Mounting and giving back the backup volume: 1 on success, else 0.
int zaz_fs_attach_backup_volume(bool readOnly);
void zaz_fs_detach_backup_volume(void);
int zaz_fs_release_backup_volume(void);

#endif
