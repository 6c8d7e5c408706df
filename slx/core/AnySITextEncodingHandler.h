// AnySITextEncodingHandler: the decoder that DVB text fields with the selector 0x1F (encoded
// text) are handed to. It is registered once at start-up with SIText::registerEncodingHandler.
#ifndef SLX_ANYSITEXTENCODINGHANDLER_H
#define SLX_ANYSITEXTENCODINGHANDLER_H

#include "utilities/QuoltString.h"

class AnySITextEncodingHandler {
public:
    virtual ~AnySITextEncodingHandler() {}
    // Decodes length bytes of an encoding type into UTF-8 text (text is filled even on
    // failure with what could be decoded); the result says whether the whole field decoded.
    virtual bool decode(unsigned encodingType, const unsigned char* data, unsigned length, quolt::String& text) = 0;
};

#endif
