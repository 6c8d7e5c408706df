// Confinement of names from outside (a USB drive's files, a server's file names) to the folder
// they belong to, with the symbolic links along them taken into account.
//
// A stick formatted with ext2 or ext3 can hold symbolic links; a link "lnk" to "/root" would make
// the drive's "lnk/settings" a box file. Checking names alone ("..") cannot see that, so these
// checks resolve the path from the folder itself: with openat2 and RESOLVE_BENEATH where the
// kernel offers it, otherwise by a walk that opens one name at a time without following links
// and reads each link it meets. A link that stays inside the folder is followed as the system
// would follow it; a link to an absolute path always leads out.
#ifndef PORTING_SYSTEM_ZAZ_FS_BENEATH_H
#define PORTING_SYSTEM_ZAZ_FS_BENEATH_H

// True when `relative`, a path below the folder `folder`, stays inside it: neither ".." nor a
// link along it leads out of the folder. With followLast false the last name is taken as it is
// (a removal or a rename acts on a link itself, never on where it points); a "/" after the last
// name makes it followed all the same, as the system does. A name that does not exist ends the
// check, since nothing below it can lead anywhere; a folder that cannot be opened has its path
// checked by name only. A chain of more than 40 links counts as leading out.
bool zaz_fs_stays_beneath(const char* folder, const char* relative, bool followLast);

// Opens `relative`, a path below `folder`, as open(2) would with flags and mode, resolving it
// beneath the folder in the same step, so that no link put in its way after a check can lead out:
// openat2 with RESOLVE_BENEATH where the kernel offers it (links inside the folder are followed),
// else a walk of openat that follows no link at all. The descriptor, or -1 with errno (EXDEV or
// ELOOP for a way out).
int zaz_fs_open_beneath(const char* folder, const char* relative, int flags, unsigned mode);

// Test hook: check by the walk even where openat2 is offered, as on an older kernel.
void zaz_fs_beneath_walk_only(bool walkOnly);

#endif
