#include "slx/core/TunerTypeMappers.h"

namespace {

template <unsigned N>
unsigned toSolvane(const TunerTypeMappers::Pair (&table)[N], unsigned zaz) {
    for (const TunerTypeMappers::Pair& p : table) {
        if (p.zaz == zaz) return p.solvane;
    }
    return 0;
}

template <unsigned N>
unsigned toZaz(const TunerTypeMappers::Pair (&table)[N], unsigned solvane) {
    for (const TunerTypeMappers::Pair& p : table) {
        if (p.solvane == solvane) return p.zaz;
    }
    return 0;
}

}  // namespace

const TunerTypeMappers::Pair TunerTypeMappers::solvane_zaz_map_constellation[11] = {
    {0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 12}};

const TunerTypeMappers::Pair TunerTypeMappers::solvane_zaz_map_code_rate[13] = {
    {0, 0}, {1, 1}, {2, 2}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {64, 64}, {128, 128}, {256, 256}, {512, 512},
    {1024, 1024}, {2048, 2048}};

const TunerTypeMappers::Pair TunerTypeMappers::solvane_zaz_map_network[10] = {
    {0, 0}, {17, 17}, {34, 34}, {1, 17}, {2, 34}, {4, 4}, {8, 8}, {16, 16}, {32, 32}, {64, 64}};

ZAZ_Constellation TunerTypeMappers::mapModulationToConstellation(ModulationType modulation) {
    return toZaz(solvane_zaz_map_constellation, modulation);
}

ModulationType TunerTypeMappers::mapConstellationToModulation(ZAZ_Constellation constellation) {
    return static_cast<ModulationType>(toSolvane(solvane_zaz_map_constellation, constellation));
}

ZAZ_CodeRate TunerTypeMappers::mapCodeRateToZAZ(CodeRate codeRate) { return toZaz(solvane_zaz_map_code_rate, codeRate); }

CodeRate TunerTypeMappers::mapCodeRateToSolvane(ZAZ_CodeRate codeRate) {
    return static_cast<CodeRate>(toSolvane(solvane_zaz_map_code_rate, codeRate));
}

ZAZ_Network TunerTypeMappers::mapNetworkToZAZ(NetworkType network) { return toZaz(solvane_zaz_map_network, network); }

NetworkType TunerTypeMappers::mapNetworkToSolvane(ZAZ_Network network) {
    return static_cast<NetworkType>(toSolvane(solvane_zaz_map_network, network));
}
