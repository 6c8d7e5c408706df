// TunerTypeMappers: the translation between the middleware's numbering of modulations, code
// rates and network types and the tuner porting layer's. Three tables of (porting-layer value,
// middleware value) pairs, searched front to back; the first pair whose searched side matches
// gives the result, a value in no pair gives 0.
#ifndef SLX_TUNERTYPEMAPPERS_H
#define SLX_TUNERTYPEMAPPERS_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/core/TunerTypes.h"

class TunerTypeMappers {
public:
    static ZAZ_Constellation mapModulationToConstellation(ModulationType modulation);
    static ModulationType mapConstellationToModulation(ZAZ_Constellation constellation);
    static ZAZ_CodeRate mapCodeRateToZAZ(CodeRate codeRate);
    static CodeRate mapCodeRateToSolvane(ZAZ_CodeRate codeRate);
    // The middleware's DVB-T (1) and DVB-S (2) have no porting-layer entry and give 0.
    static ZAZ_Network mapNetworkToZAZ(NetworkType network);
    // The porting layer's DVB-T (1) becomes terrestrial 17, DVB-S (2) satellite 34.
    static NetworkType mapNetworkToSolvane(ZAZ_Network network);

    struct Pair {
        unsigned zaz;
        unsigned solvane;
    };
    // The tables themselves, for their tests.
    static const Pair solvane_zaz_map_constellation[11];
    static const Pair solvane_zaz_map_code_rate[13];
    static const Pair solvane_zaz_map_network[10];
};

#endif
