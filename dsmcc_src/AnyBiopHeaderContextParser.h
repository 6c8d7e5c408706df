// AnyBiopHeaderContextParser: reads the service contexts of BIOP message headers for a carousel
// (given by its session; it may be absent). parse is called once per header that loaded, with
// the object kind, the first service context, their count and the bytes they occupy.
#ifndef DSMCC_SRC_ANYBIOPHEADERCONTEXTPARSER_H
#define DSMCC_SRC_ANYBIOPHEADERCONTEXTPARSER_H

#include "dsmcc_src/BIOP_FileType.h"

class AnyBiopHeaderContextParser {
public:
    virtual ~AnyBiopHeaderContextParser() {}
    virtual void parse(BIOP_FileType kind, const unsigned char* contexts, unsigned count, unsigned length) = 0;
};

#endif
