#include "platform/chip/AnyVideoParser.h"

#include "platform/chip/PesAssembler.h"

#include <cstring>
#include <vector>

namespace {

const uint8_t kMarker[] = {'Q', 'u', 'o', 'l', 't', 'E', 'O', 'S', 0x56, 0x49, 0x44, 0x45, 0x4F, 0xFF, 0xFF, 0xFF};

}  // namespace

const uint8_t* AnyVideoParser::endOfStreamMarker(unsigned* size) {
    if (size != nullptr) *size = sizeof kMarker;
    return kMarker;
}

bool AnyVideoParser::isEndOfStreamMarker(const uint8_t* payload, unsigned size) {
    return size == sizeof kMarker && std::memcmp(payload, kMarker, sizeof kMarker) == 0;
}

bool AnyVideoParser::isEmbeddedEndOfStream(const uint8_t* head, unsigned headSize) {
    if (headSize == 0 || (head[0] & 0xF0) != 0xE0) return false;
    std::vector<uint8_t> pes(headSize + 3);
    pes[0] = 0;
    pes[1] = 0;
    pes[2] = 1;
    std::memcpy(&pes[3], head, headSize);
    PesAssembler::Pes parsed;
    if (!PesAssembler::parse(pes.data(), static_cast<unsigned>(pes.size()), &parsed)) return false;
    return isEndOfStreamMarker(parsed.payload, parsed.payloadSize);
}
