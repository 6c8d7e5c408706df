// BIOP_FileType: the kind of a BIOP object, from its message header's kind string.
#ifndef DSMCC_SRC_BIOP_FILETYPE_H
#define DSMCC_SRC_BIOP_FILETYPE_H

enum BIOP_FileType {
    BIOP_FILE = 0,              // "fil"
    BIOP_DIRECTORY = 1,         // "dir"
    BIOP_SERVICE_GATEWAY = 2,   // "srg"
    BIOP_STREAM = 3,            // "str"
    BIOP_STREAM_EVENT = 4,      // "ste"
    BIOP_OTHER = 5              // any other kind
};

#endif
