// Name-value configuration files: small text files of settings, one "name = value" a line. The
// module keeps one list of settings; loading a file adds its settings to it (a name already in
// the list takes the new value, a new name goes to the front) and the list is never emptied, so
// the settings of every file loaded stay in it and a rewrite writes all of them.
//
// File format: lines end with a line feed or a carriage return. Tokens are runs of letters,
// digits and . ; - _ / \ : ? & ( ) and comma (inside a value "=" too); spaces and tabs separate
// them and any other character is a token by itself. A line is a name, a token beginning with
// "=" and a value; anything after the value is ignored, a name beginning with "//" makes a
// comment, and the values 255.255.255.255 and 0.0.0.0 are ignored. A last line without a line
// end is not taken. Called from one thread at a time.
#ifndef PORTING_SYSTEM_ZAZ_FS_CONFIG_H
#define PORTING_SYSTEM_ZAZ_FS_CONFIG_H

#include "porting/system/zaz_filesystem.h"

#include <cstdio>

// One setting; name and value belong to the entry.
struct ZAZ_FsConfigEntry {
    char* name;
    char* value;
    ZAZ_FsConfigEntry* next;
};

// The list: its first entry, null when empty.
typedef ZAZ_FsConfigEntry* ZAZ_FsConfigList;

enum { ZAZ_FS_CONFIG_WINDOW = 255, ZAZ_FS_CONFIG_VALUE_SIZE = 255 };

// What ZAZ_FsConfigGetTok found.
enum { ZAZ_FS_CONFIG_TOKEN = 1, ZAZ_FS_CONFIG_END_OF_LINE = 2, ZAZ_FS_CONFIG_REFILL = 3 };

// Parser states: name expected, "=" expected, value expected, rest of the line ignored.
enum { ZAZ_FS_CONFIG_NAME = 0, ZAZ_FS_CONFIG_EQUALS = 1, ZAZ_FS_CONFIG_VALUE = 2, ZAZ_FS_CONFIG_SKIP = 3 };

// Parses the file at a platform path into the module's list and returns the list; null when
// the parse fails (an empty file, no memory). A file that cannot be opened leaves the list as it
// was and gives the list.
ZAZ_FsConfigList* ZAZ_FsConfigLoad(const char* path);

// Loads the file, then copies the value of the first setting named exactly `name` (at most 254
// characters) into destination (255 bytes); 0 also when none matches (destination unchanged).
ZAZ_FsError ZAZ_FsConfigGetValue(const char* path, const char* name, char* destination);

// Loads the file; every setting whose name equals `name` ignoring case takes the value, or a new
// setting goes to the front; then the file is rewritten from the list (ZAZ_FsConfigRestore). The
// rewrite's result, 13 when memory runs out, or 7 for a name or value holding a line break.
ZAZ_FsError ZAZ_FsConfigSetValue(const char* path, const char* name, const char* value);

// Writes every setting of the list as "name=value\n", in list order, into "<path>.new" (0666),
// syncs it and renames it over the file, so that a power cut leaves the old file or the new one
// whole; 13 when the new file cannot be made or written (the old file then stays as it was).
ZAZ_FsError ZAZ_FsConfigRestore(const char* path, ZAZ_FsConfigList list);

// Parses an open file into the list; 0, or 13 when nothing can be read at all or memory runs out.
ZAZ_FsError ZAZ_FsConfigParseNameValues(FILE* file, ZAZ_FsConfigList* list);

// Finds the next token from *position over *remaining bytes of the window. On a token, its
// start and end (one past) and 1; at a line end 2; at the end of the window 3, with *position
// back at the start of an unfinished token so that it is scanned again after a refill.
int ZAZ_FsConfigGetTok(char** position, int* remaining, char** tokenStart, char** tokenEnd, int state);

// Moves the *remaining unread bytes at *position to the front of the window and reads after them
// up to the window's end; *position becomes the window's start. 13 when nothing more was read.
ZAZ_FsError ZAZ_FsConfigFillBuffer(FILE* file, char* window, char** position, int* remaining);

// Test hook: empties the module's list.
void zaz_fs_config_clear(void);

#endif
