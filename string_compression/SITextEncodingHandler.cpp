#include "string_compression/SITextEncodingHandler.h"

#include "string_compression/HuffmanDecoder.h"

bool SITextEncodingHandler::decode(unsigned encodingType, const unsigned char* data, unsigned length, quolt::String& text) {
    if (encodingType != HuffmanDecoder::TABLE_1 && encodingType != HuffmanDecoder::TABLE_2) {
        text.clear();
        return false;
    }
    return HuffmanDecoder::decode(data, length, encodingType, text);
}
