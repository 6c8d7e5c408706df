// Copies between memory and files named by platform paths. The paths are the box's own
// ("/root/rootfs_frequent_rw/default_settings.bin"); the root folder (quoltRootPath) is put in
// front here, so callers never add it themselves.
#ifndef PORTING_SYSTEM_ZAZ_FS_COPY_H
#define PORTING_SYSTEM_ZAZ_FS_COPY_H

#include "porting/system/zaz_filesystem.h"

extern "C" {

// Reads size bytes from the offset of a file into buffer. The file is opened for reading and
// writing and created empty when missing. 0 when all bytes were read; 3 when fewer or none
// were; 13 for a null buffer, a size of 0, a failed open or a read error.
ZAZ_FsError copyFileToMemory(void* buffer, unsigned int size, unsigned int offset, const char* platformPath);

// Writes size bytes of data at the offset of a file, creating the file (and its directory, one
// level) when missing; the rest of an existing file is kept. The new contents are prepared in a
// temporary file beside it, synced and renamed over the file, so a power cut leaves either the
// old or the new file, never a mix. 0; 13 for null data, a size of 0, a failed open or a
// failed write.
ZAZ_FsError copyMemoryToFile(const void* data, unsigned int size, unsigned int offset, const char* platformPath);
}

#endif
