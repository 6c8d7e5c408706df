#include "platform/frontends/ChipFrontend.h"

#include <cstring>

int ChipFrontend::connector(unsigned*) const { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::tuneQam(const ChipQamSettings&) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::qamStatus(ChipQamStatus*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::tuneOfdm(const ChipOfdmSettings&) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::ofdmStatus(ChipOfdmStatus*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::fastStatus(ChipFastStatus*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::requestT2AsyncStatus(int) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::t2AsyncStatusReady(ChipT2AsyncReady*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::t2AsyncStatus(int, ChipT2AsyncStatus*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::tuneSatellite(const ChipSatelliteSettings&) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::satelliteStatus(ChipSatelliteStatus*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::diseqcSettings(ChipDiseqcSettings*) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::setDiseqcSettings(const ChipDiseqcSettings&) { return CHIP_FRONTEND_NOT_SUPPORTED; }
int ChipFrontend::sendDiseqcMessage(const uint8_t*, unsigned, ChipFrontendCallback) { return CHIP_FRONTEND_NOT_SUPPORTED; }

int ChipFrontend_GetCapabilities(ChipFrontendHandle frontend, ChipFrontendCapabilities* capabilities) {
    if (frontend == nullptr || capabilities == nullptr) return CHIP_FRONTEND_INVALID;
    *capabilities = frontend->capabilities();
    return CHIP_FRONTEND_OK;
}

int ChipFrontend_GetUserParameters(ChipFrontendHandle frontend, ChipFrontendUserParameters* parameters) {
    if (frontend == nullptr || parameters == nullptr) return CHIP_FRONTEND_INVALID;
    *parameters = frontend->userParameters();
    return CHIP_FRONTEND_OK;
}

int ChipFrontend_GetConnector(ChipFrontendHandle frontend, unsigned* connector) {
    if (frontend == nullptr || connector == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->connector(connector);
}

void ChipFrontend_GetDefaultQamSettings(ChipQamSettings* settings) {
    if (settings == nullptr) return;
    memset(settings, 0, sizeof *settings);
    settings->mode = CHIP_QAM_64;
    settings->annex = CHIP_QAM_ANNEX_A;
    settings->symbolRate = 6952000;
    settings->bandwidthHz = 8000000;
}

int ChipFrontend_TuneQam(ChipFrontendHandle frontend, const ChipQamSettings* settings) {
    if (frontend == nullptr || settings == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->tuneQam(*settings);
}

int ChipFrontend_GetQamStatus(ChipFrontendHandle frontend, ChipQamStatus* status) {
    if (frontend == nullptr || status == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->qamStatus(status);
}

void ChipFrontend_GetDefaultOfdmSettings(ChipOfdmSettings* settings) {
    if (settings == nullptr) return;
    memset(settings, 0, sizeof *settings);
    settings->mode = CHIP_OFDM_DVBT;
    settings->bandwidthHz = 8000000;
    settings->terrestrial = 1;
    settings->ifFrequencyHz = 36000000;
    settings->autoPlp = true;
}

int ChipFrontend_TuneOfdm(ChipFrontendHandle frontend, const ChipOfdmSettings* settings) {
    if (frontend == nullptr || settings == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->tuneOfdm(*settings);
}

int ChipFrontend_GetOfdmStatus(ChipFrontendHandle frontend, ChipOfdmStatus* status) {
    if (frontend == nullptr || status == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->ofdmStatus(status);
}

int ChipFrontend_GetFastStatus(ChipFrontendHandle frontend, ChipFastStatus* status) {
    if (frontend == nullptr || status == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->fastStatus(status);
}

int ChipFrontend_RequestT2AsyncStatus(ChipFrontendHandle frontend, int type) {
    if (frontend == nullptr || type < 0 || type >= CHIP_T2_REPORT_TYPES) return CHIP_FRONTEND_INVALID;
    return frontend->requestT2AsyncStatus(type);
}

int ChipFrontend_GetT2AsyncStatusReady(ChipFrontendHandle frontend, ChipT2AsyncReady* ready) {
    if (frontend == nullptr || ready == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->t2AsyncStatusReady(ready);
}

int ChipFrontend_GetT2AsyncStatus(ChipFrontendHandle frontend, int type, ChipT2AsyncStatus* status) {
    if (frontend == nullptr || status == nullptr || type < 0 || type >= CHIP_T2_REPORT_TYPES) return CHIP_FRONTEND_INVALID;
    return frontend->t2AsyncStatus(type, status);
}

void ChipFrontend_GetDefaultSatelliteSettings(ChipSatelliteSettings* settings) {
    if (settings == nullptr) return;
    memset(settings, 0, sizeof *settings);
    settings->mode = CHIP_SAT_DVBS;
    settings->symbolRate = 27500000;
}

int ChipFrontend_TuneSatellite(ChipFrontendHandle frontend, const ChipSatelliteSettings* settings) {
    if (frontend == nullptr || settings == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->tuneSatellite(*settings);
}

int ChipFrontend_GetSatelliteStatus(ChipFrontendHandle frontend, ChipSatelliteStatus* status) {
    if (frontend == nullptr || status == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->satelliteStatus(status);
}

int ChipFrontend_GetDiseqcSettings(ChipFrontendHandle frontend, ChipDiseqcSettings* settings) {
    if (frontend == nullptr || settings == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->diseqcSettings(settings);
}

int ChipFrontend_SetDiseqcSettings(ChipFrontendHandle frontend, const ChipDiseqcSettings* settings) {
    if (frontend == nullptr || settings == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->setDiseqcSettings(*settings);
}

int ChipFrontend_SendDiseqcMessage(ChipFrontendHandle frontend, const uint8_t* bytes, unsigned count,
                                   ChipFrontendCallback completed) {
    if (frontend == nullptr || bytes == nullptr) return CHIP_FRONTEND_INVALID;
    return frontend->sendDiseqcMessage(bytes, count, completed);
}

void ChipFrontend_Untune(ChipFrontendHandle frontend) {
    if (frontend != nullptr) frontend->untune();
}
