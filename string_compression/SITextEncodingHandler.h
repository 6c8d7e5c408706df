// SITextEncodingHandler: the handler of encoded DVB text (selector 0x1F) that start-up
// registers with SIText: encoding types 1 and 2 are compressed text of the two code tables.
#ifndef STRING_COMPRESSION_SITEXTENCODINGHANDLER_H
#define STRING_COMPRESSION_SITEXTENCODINGHANDLER_H

#include "slx/core/AnySITextEncodingHandler.h"

class SITextEncodingHandler : public AnySITextEncodingHandler {
public:
    ~SITextEncodingHandler() override {}
    // Types 1 and 2 decode with code table 1 and 2; any other type gives false and no text.
    bool decode(unsigned encodingType, const unsigned char* data, unsigned length, quolt::String& text) override;
};

#endif
