// The middleware's own numbering of delivery systems, modulations, code rates and analogue TV
// systems, as transport-stream addresses, channel lists and service records hold them. The tuner
// porting layer numbers modulations differently (ZAZ_Constellation); TunerTypeMappers translates.
#ifndef SLX_TUNERTYPES_H
#define SLX_TUNERTYPES_H

// A delivery system as a small bit set: the same numbers as the porting layer's ZAZ_Network, and
// 128 for an FM radio service.
enum NetworkType : unsigned {
    NETWORK_NONE = 0,
    NETWORK_DVB_T = 0x01,
    NETWORK_DVB_S = 0x02,
    NETWORK_DVB_C = 0x04,
    NETWORK_ANALOGUE = 0x08,
    NETWORK_DVB_T2 = 0x10,
    NETWORK_TERRESTRIAL = 0x11,  // DVB-T or DVB-T2
    NETWORK_DVB_S2 = 0x20,
    NETWORK_SATELLITE = 0x22,  // DVB-S or DVB-S2
    NETWORK_IP = 0x40,
    NETWORK_FM_RADIO = 0x80
};

// Modulations as cable and satellite addresses hold them (the cable delivery descriptor's
// numbering). Values 3, 4 and 10 to 12 have no name here but may be held.
enum ModulationType : unsigned {
    MODULATION_UNKNOWN = 0,
    MODULATION_QPSK = 1,
    MODULATION_8PSK = 2,
    MODULATION_QAM16 = 5,
    MODULATION_QAM32 = 6,
    MODULATION_QAM64 = 7,
    MODULATION_QAM128 = 8,
    MODULATION_QAM256 = 9
};

// Forward error correction rates, one bit per rate: the same numbers as the porting layer's.
enum CodeRate : unsigned {
    CODE_RATE_UNKNOWN = 0,
    CODE_RATE_1_4 = 1,
    CODE_RATE_1_3 = 2,
    CODE_RATE_2_5 = 4,
    CODE_RATE_1_2 = 8,
    CODE_RATE_3_5 = 16,
    CODE_RATE_2_3 = 32,
    CODE_RATE_3_4 = 64,
    CODE_RATE_4_5 = 128,
    CODE_RATE_5_6 = 256,
    CODE_RATE_7_8 = 512,
    CODE_RATE_8_9 = 1024,
    CODE_RATE_9_10 = 2048
};

// The colour and sound system of an analogue channel. Addresses default to 6; an address made
// from a channel number and a network type carries 1.
enum AnalogTVSystem : unsigned { ANALOG_TV_SYSTEM_1 = 1, ANALOG_TV_SYSTEM_DEFAULT = 6 };

#endif
