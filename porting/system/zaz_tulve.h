// The internet software download: files of a software update fetched by FTP from one of up to
// 100 update servers of the software profile into the download folder "/root/tulve", for the
// update engine. One transfer at a time; the downloaded file stays for the engine to read until
// it is deleted. A remote path names a file below the download folder: a path that does not
// start with "/" or climbs out with ".." is refused. Server passwords are handed to libcurl only
// and never printed.
#ifndef PORTING_SYSTEM_ZAZ_TULVE_H
#define PORTING_SYSTEM_ZAZ_TULVE_H

#include <cstdint>

enum { ZAZ_TULVE_SERVERS = 100, ZAZ_TULVE_PATH_SIZE = 200 };

// The number of servers before the first without an address; -1 when all 100 have one.
int ZAZ_TulveGetRegisteredUpdateServerCount(void);
// Fetches "ping.me" from the server's update folder (with the postfix, below 999, appended to
// it): 1 when the server answered, else 0.
int ZAZ_TulveCheckServerConnection(int server, uint16_t postfix);
// Downloads the remote path from the server into the download folder: 0 on success, 1 on
// failure or a stop request. The result also goes to *status; on success the local path is
// copied into localPath (localPathSize bytes) when given.
int ZAZ_TulveDownload(int server, const char* remotePath, int* status, char* localPath, unsigned localPathSize);
// The local folder of a remote path ("/root/tulve" and the path up to its last "/") and its
// local file; null for a path that would leave the download folder. The text stays valid until
// the next call on the same thread.
const char* ZAZ_TulveGetLocalFilePath(const char* remotePath);
const char* ZAZ_TulveGetLocalFilePathAndName(const char* remotePath);
// Deletes a downloaded file (a local path inside the download folder): 1 when it was deleted or
// did not exist, else 0.
int ZAZ_TulveDeleteDownloadedFile(const char* localPath);
// Reads size bytes at offset of the active download file: 1 when all were read, else 0.
int ZAZ_TulveReadBytesFromRam(void* buffer, uint32_t size, uint32_t offset);
int ZAZ_TulveIsDownloadActive(void);
// The active download file's size while a download runs, else -1.
int ZAZ_TulveGetActiveDownloadFileSize(void);
// Asks the running transfer to stop at its next progress report.
void ZAZ_TulveStopActiveDownloadAction(void);

// Forgets the prepared download folder and the directory postfix.
void zaz_tulve_reset(void);

#endif
