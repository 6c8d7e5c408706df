#include "slx/selection/CADeliverySystemDescriptors.h"

#include <new>

namespace {

enum : unsigned char { SATELLITE_TAG = 0x43, CABLE_TAG = 0x44, TERRESTRIAL_TAG = 0x5A };
const unsigned MIN_LENGTH = 13;

// Replaces the bits of mask in byte with value, shifted into place.
void setField(unsigned char& byte, unsigned mask, unsigned shift, unsigned value) {
    byte = static_cast<unsigned char>((byte & ~mask) | ((value << shift) & mask));
}

unsigned bandwidthCode(unsigned bandwidth) {
    switch (bandwidth) {
        case ZAZ_BANDWIDTH_6MHZ: return 2;
        case ZAZ_BANDWIDTH_7MHZ: return 1;
        default: return 0;
    }
}

unsigned constellationCode(unsigned constellation) {
    switch (constellation) {
        case ZAZ_CONSTELLATION_QAM16: return 1;
        case ZAZ_CONSTELLATION_QAM64: return 2;
        default: return 0;
    }
}

unsigned codeRateCode(unsigned codeRate) {
    switch (codeRate) {
        case ZAZ_CODE_RATE_2_3: return 1;
        case ZAZ_CODE_RATE_3_4: return 2;
        case ZAZ_CODE_RATE_5_6: return 3;
        case ZAZ_CODE_RATE_7_8: return 4;
        default: return 0;
    }
}

unsigned upTo(unsigned value, unsigned highest) { return value >= 1 && value <= highest ? value : 0; }

// count BCD digits of value, most significant first, from the high nibble of bytes[0] on.
void writeBcd(unsigned char* bytes, unsigned count, unsigned value) {
    for (unsigned i = count; i-- > 0;) {
        unsigned digit = value % 10;
        value /= 10;
        unsigned char& byte = bytes[i / 2];
        if (i % 2 == 0) {
            setField(byte, 0xF0, 4, digit);
        } else {
            setField(byte, 0x0F, 0, digit);
        }
    }
}

void updateTerrestrial(unsigned char* d, const ZAZ_TuneToParams& tuning) {
    unsigned centre = tuning.frequency * 100;
    d[2] = static_cast<unsigned char>(centre >> 24);
    d[3] = static_cast<unsigned char>(centre >> 16);
    d[4] = static_cast<unsigned char>(centre >> 8);
    d[5] = static_cast<unsigned char>(centre);
    setField(d[6], 0xE0, 5, bandwidthCode(tuning.bandwidth));
    setField(d[6], 0x10, 4, tuning.highPriority == 1 ? 1 : 0);
    setField(d[7], 0xC0, 6, constellationCode(tuning.constellation));
    setField(d[7], 0x38, 3, upTo(tuning.hierarchy, 3));
    setField(d[7], 0x07, 0, codeRateCode(tuning.codeRateHp));
    setField(d[8], 0xE0, 5, codeRateCode(tuning.codeRateLp));
    setField(d[8], 0x18, 3, upTo(tuning.guardInterval, 3));
    setField(d[8], 0x06, 1, upTo(tuning.transmissionMode, 2));
}

// The symbol rate of satellite and cable descriptors: seven BCD digits of ksymbol/s times 10 in
// bytes 9 to 12, the FEC nibble after them kept.
void writeSymbolRate(unsigned char* d, unsigned symbolRate) { writeBcd(d + 9, 7, symbolRate * 10); }

void updateSatellite(unsigned char* d, const ZAZ_TuneToParams& tuning) {
    writeBcd(d + 2, 8, tuning.frequency / 10);
    if (tuning.searchFlag != 1) return;
    setField(d[8], 0x03, 0, upTo(tuning.constellation, 3));
    writeSymbolRate(d, tuning.symbolRate);
}

void updateCable(unsigned char* d, const ZAZ_TuneToParams& tuning) {
    writeBcd(d + 2, 8, tuning.frequency * 10);
    if (tuning.searchFlag != 1) return;
    switch (tuning.constellation) {
        case ZAZ_CONSTELLATION_UNKNOWN: d[8] = 0; break;
        case ZAZ_CONSTELLATION_QAM16: d[8] = 1; break;
        case ZAZ_CONSTELLATION_QAM32: d[8] = 2; break;
        case ZAZ_CONSTELLATION_QAM64: d[8] = 3; break;
        case ZAZ_CONSTELLATION_QAM128: d[8] = 4; break;
        case ZAZ_CONSTELLATION_QAM256: d[8] = 5; break;
        default: break;
    }
    writeSymbolRate(d, tuning.symbolRate);
}

}  // namespace

void CADeliverySystemDescriptors::Container::createBuffer(unsigned size) {
    m_body.reset();
    m_length = 0;
    if (size == 0) return;
    m_body.reset(new (std::nothrow) unsigned char[size]());
    if (m_body) m_length = size;
}

void CADeliverySystemDescriptors::update(Container& container, const ZAZ_TuneToParams& tuning) {
    unsigned char* d = container.body();
    if (d == nullptr || container.length() < MIN_LENGTH) return;
    switch (d[0]) {
        case TERRESTRIAL_TAG: updateTerrestrial(d, tuning); break;
        case SATELLITE_TAG: updateSatellite(d, tuning); break;
        case CABLE_TAG: updateCable(d, tuning); break;
        default: break;
    }
}
