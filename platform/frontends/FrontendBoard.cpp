#include "platform/frontends/FrontendBoard.h"

#include <cstring>

namespace {

const uint8_t kTunerAddress[FrontendBoard::FRONT_ENDS] = {0x60, 0x63};
const uint8_t kDemodulatorAddress[FrontendBoard::FRONT_ENDS] = {0x6C, 0x6D};
const uint8_t kGatewayDemodulatorAddress[FrontendBoard::FRONT_ENDS] = {0x6D, 0x6C};
const uint8_t kCableCoreAddress[FrontendBoard::FRONT_ENDS] = {0x6F, 0x6E};
const uint8_t kGatewayTunerAddress = 0x60;
const uint8_t kFirmwareDemodulatorAddress = 0x6C;
const uint8_t kFirmwareTunerAddress = 0x60;
const unsigned kFirmwareInputBand = 1;
const unsigned kOfdmInputBand[FrontendBoard::FRONT_ENDS] = {2, 3};
const char* const kSourceName[FrontendBoard::FRONT_ENDS] = {"FrontEnd0Stream", "FrontEnd1Stream"};
const char* const kGatewaySourceName[FrontendBoard::FRONT_ENDS] = {"GatewayFE0Stream", "GatewayFE1Stream"};
const char* const kQamSourceName[] = {"Qam0Stream", "Qam1Stream", "Qam2Stream", "Qam3Stream"};
const char* const kOfdmSourceName[FrontendBoard::FRONT_ENDS] = {"Ofdm0Stream", "Ofdm1Stream"};
const uint8_t kLnbSupplyAddress[FrontendBoard::SATELLITE_INPUTS] = {0x0B, 0x0A};
const uint8_t kSatelliteDemodulatorAddress = 0x68;
const uint8_t kSatelliteTunerAddress = 0x60;
const unsigned kSatelliteInputBand = 0;
const char* const kChipSatelliteSourceName[FrontendBoard::SATELLITE_INPUTS] = {"Sat0Stream", "Sat1Stream"};
// QAM demodulators 0 and 1 deliver over MTSIF, 2 and 3 on input bands 3 and 2.
const ChipFrontendUserParameters kQamRouting[] = {{0, true}, {0, true}, {3, false}, {2, false}};

FrontendBoard::InputBandSettings defaultInputBandSettings() {
    FrontendBoard::InputBandSettings settings;
    memset(settings.flags, 0, sizeof settings.flags);
    settings.packetLength = 188;
    return settings;
}

}  // namespace

// The packets of one input band or MTSIF connector, handed to every parser band that takes it.
class FrontendBoard::Source : public AnyTransportStreamSink {
public:
    Source(FrontendBoard& board, int type, unsigned number) : m_board(board), m_type(type), m_number(number) {}
    void deliverPackets(const uint8_t* packets, unsigned count) override { m_board.deliver(m_type, m_number, packets, count); }

private:
    FrontendBoard& m_board;
    int m_type;
    unsigned m_number;
};

FrontendBoard& FrontendBoard::instance() {
    // Never destroyed: packet source threads may still run while the process ends.
    static FrontendBoard* board = new FrontendBoard();
    return *board;
}

FrontendBoard::FrontendBoard() : m_fitting(FIT_TERRESTRIAL_SILICON_TUNERS) {
    for (unsigned band = 0; band < INPUT_BANDS; ++band) m_inputBands[band].reset(new Source(*this, SOURCE_INPUT_BAND, band));
    for (unsigned connector = 0; connector < MTSIF_CONNECTORS; ++connector) {
        m_mtsif[connector].reset(new Source(*this, SOURCE_MTSIF, connector));
    }
    for (unsigned band = 0; band < PARSER_BANDS; ++band) {
        m_sinks[band] = nullptr;
        m_parserBands[band] = ParserBandSettings{0, 0, 0, false, false, 0};
    }
    for (InputBandSettings& settings : m_inputBandSettings) settings = defaultInputBandSettings();
    for (unsigned i = 0; i < FRONT_ENDS; ++i) {
        m_tuners[i].reset(new SiliconTuner());
        m_demodulators[i].reset(new TerrestrialDemodulator(kSourceName[i], m_tuners[i].get(), m_inputBands[i].get()));
        m_gridTuners[i].reset(new GridTuner());
        m_gatewayDemodulators[i].reset(new TerrestrialDemodulator(kGatewaySourceName[i], m_gridTuners[i].get(),
                                                                  m_inputBands[i].get(), m_gridTuners[i].get(),
                                                                  kGatewayTunerAddress));
        m_ofdm[i].reset(new OfdmDemodulator(kOfdmSourceName[i], ChipFrontendUserParameters{kOfdmInputBand[i], false},
                                            m_inputBands[kOfdmInputBand[i]].get()));
    }
    m_firmwareTuner.reset(new SiliconTuner());
    m_firmwareDemodulator.reset(new FirmwareDemodulator("FirmwareFEStream", m_firmwareTuner.get(), kFirmwareTunerAddress,
                                                        m_inputBands[kFirmwareInputBand].get()));
    for (unsigned i = 0; i < QAM_DEMODULATORS; ++i) {
        const ChipFrontendUserParameters& routing = kQamRouting[i];
        AnyTransportStreamSink* output = routing.isMtsif ? m_mtsif[i].get() : m_inputBands[routing.inputBand].get();
        m_qam[i].reset(new QamDemodulator(kQamSourceName[i], routing, i, output));
    }
    for (unsigned i = 0; i < SATELLITE_INPUTS; ++i) {
        m_lnbSupplies[i].reset(new LnbSupply(m_dish, i));
        m_chipSatellite[i].reset(new ChipSatelliteDemodulator(kChipSatelliteSourceName[i], ChipFrontendUserParameters{i, false},
                                                              &m_dish.feed(i), m_lnbSupplies[i].get(), m_inputBands[i].get()));
    }
    m_satelliteTuner.reset(new SatelliteTuner(&m_dish.feed(0)));
    m_satelliteDemodulator.reset(new SatelliteDemodulator("SatFEStream", m_satelliteTuner.get(), &m_dish.feed(0),
                                                          m_lnbSupplies[0].get(), m_inputBands[kSatelliteInputBand].get()));
    attachChips(m_fitting);
}

void FrontendBoard::fit(Fitting fitting) {
    Fitting previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_fitting;
        m_fitting = fitting;
    }
    if (fitting == previous) return;
    m_i2c[FRONTEND_I2C_CHANNEL].detachAll();
    m_i2c[FIRMWARE_I2C_CHANNEL].detachAll();
    resetChips();
    attachChips(fitting);
}

// Puts the chips of a fitting on their buses.
void FrontendBoard::attachChips(Fitting fitting) {
    I2cBus& channel1 = m_i2c[FRONTEND_I2C_CHANNEL];
    I2cBus& channel3 = m_i2c[FIRMWARE_I2C_CHANNEL];
    const bool chipSatellite = fitting == FIT_SATELLITE_CHIP || fitting == FIT_HYBRID_FIRMWARE || fitting == FIT_HYBRID_SILICON;
    if (chipSatellite) {
        for (unsigned i = 0; i < SATELLITE_INPUTS; ++i) channel1.attach(kLnbSupplyAddress[i], m_lnbSupplies[i].get());
    }
    switch (fitting) {
        case FIT_TERRESTRIAL_SILICON_TUNERS:
            for (unsigned i = 0; i < FRONT_ENDS; ++i) {
                channel1.attach(kTunerAddress[i], m_tuners[i].get());
                channel1.attach(kDemodulatorAddress[i], m_demodulators[i].get());
            }
            break;
        case FIT_TERRESTRIAL_GATEWAY_TUNERS:
            for (unsigned i = 0; i < FRONT_ENDS; ++i) {
                channel1.attach(kGatewayDemodulatorAddress[i], m_gatewayDemodulators[i].get());
                channel1.attach(kCableCoreAddress[i], m_gatewayDemodulators[i]->cableCore());
            }
            break;
        case FIT_TERRESTRIAL_FIRMWARE:
        case FIT_HYBRID_FIRMWARE:
            channel3.attach(kFirmwareDemodulatorAddress, m_firmwareDemodulator.get());
            channel3.attach(kFirmwareTunerAddress, m_firmwareDemodulator->tunerPort());
            break;
        case FIT_HYBRID_SILICON:
            channel1.attach(kTunerAddress[1], m_tuners[1].get());
            channel1.attach(kDemodulatorAddress[1], m_demodulators[1].get());
            break;
        case FIT_SATELLITE_DEMODULATOR:
            channel1.attach(kSatelliteDemodulatorAddress, m_satelliteDemodulator.get());
            channel1.attach(kSatelliteTunerAddress, m_satelliteDemodulator->tunerPort());
            channel1.attach(kLnbSupplyAddress[0], m_lnbSupplies[0].get());
            break;
        case FIT_CABLE_CHIP:
        case FIT_TERRESTRIAL_CHIP:
        case FIT_SATELLITE_CHIP:
            break;
    }
}

FrontendBoard::Fitting FrontendBoard::fitting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fitting;
}

// Every chip of every fitting to its power-on state.
void FrontendBoard::resetChips() {
    for (unsigned i = 0; i < FRONT_ENDS; ++i) {
        m_demodulators[i]->hardwareReset();
        m_tuners[i]->hardwareReset();
        m_gatewayDemodulators[i]->hardwareReset();
        m_gridTuners[i]->hardwareReset();
        m_ofdm[i]->hardwareReset();
    }
    m_firmwareDemodulator->hardwareReset();
    m_firmwareTuner->hardwareReset();
    for (auto& qam : m_qam) qam->hardwareReset();
    for (unsigned i = 0; i < SATELLITE_INPUTS; ++i) {
        m_chipSatellite[i]->hardwareReset();
        m_lnbSupplies[i]->hardwareReset();
    }
    m_satelliteDemodulator->hardwareReset();
    m_satelliteTuner->hardwareReset();
    m_dish.hardwareReset();
}

I2cBus* FrontendBoard::i2cChannel(unsigned index) { return index < I2C_CHANNELS ? &m_i2c[index] : nullptr; }

ChipFrontend* FrontendBoard::chipFrontend(unsigned index) {
    switch (fitting()) {
        case FIT_CABLE_CHIP: return index < QAM_DEMODULATORS ? m_qam[index].get() : nullptr;
        case FIT_TERRESTRIAL_CHIP: return index < FRONT_ENDS ? m_ofdm[index].get() : nullptr;
        case FIT_SATELLITE_CHIP: return index < SATELLITE_INPUTS ? m_chipSatellite[index].get() : nullptr;
        case FIT_HYBRID_FIRMWARE:
        case FIT_HYBRID_SILICON: return index == 0 ? m_chipSatellite[0].get() : nullptr;
        default: return nullptr;
    }
}

BoardGpio* FrontendBoard::openGpio(unsigned pin, int type) {
    if (pin != FRONTEND_RESET_PIN || (type != GPIO_STANDARD && type != GPIO_AUX)) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_resetGpio == nullptr) m_resetGpio.reset(new BoardGpio(*this, pin));
    return m_resetGpio.get();
}

int FrontendBoard::setParserBand(unsigned band, int sourceType, unsigned source, int transportType) {
    return setParserBandSettings(band, ParserBandSettings{sourceType, source, transportType, false, false, 0});
}

FrontendBoard::ParserBandSettings FrontendBoard::parserBandSettings(unsigned band) const {
    if (band >= PARSER_BANDS) return ParserBandSettings{0, 0, 0, false, false, 0};
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parserBands[band];
}

int FrontendBoard::setParserBandSettings(unsigned band, const ParserBandSettings& settings) {
    bool sourceKnown = (settings.sourceType == SOURCE_INPUT_BAND && settings.source < INPUT_BANDS) ||
                       (settings.sourceType == SOURCE_MTSIF && settings.source < MTSIF_CONNECTORS);
    if (band >= PARSER_BANDS || !sourceKnown || settings.transportType != TRANSPORT_MPEG2_TS) return 1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parserBands[band] = settings;
    return 0;
}

int FrontendBoard::parserBandInput(unsigned band) const {
    if (band >= PARSER_BANDS) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parserBands[band].sourceType == SOURCE_INPUT_BAND ? int(m_parserBands[band].source) : -1;
}

FrontendBoard::InputBandSettings FrontendBoard::inputBandSettings(unsigned band) const {
    if (band >= INPUT_BANDS) return defaultInputBandSettings();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_inputBandSettings[band];
}

int FrontendBoard::setInputBandSettings(unsigned band, const InputBandSettings& settings) {
    if (band >= INPUT_BANDS) return 1;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inputBandSettings[band] = settings;
    return 0;
}

void FrontendBoard::deliver(int sourceType, unsigned source, const uint8_t* packets, unsigned count) {
    for (unsigned band = 0; band < PARSER_BANDS; ++band) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const ParserBandSettings& settings = m_parserBands[band];
            if (settings.sourceType != sourceType || settings.source != source) continue;
            if (sourceType == SOURCE_INPUT_BAND && m_inputBandSettings[source].packetLength != AnyTransportStreamSink::PACKET_SIZE) {
                continue;
            }
        }
        // The sink is called under its band's lock, so that a sink removed is never called again.
        std::lock_guard<std::mutex> lock(m_sinkMutex[band]);
        if (m_sinks[band] != nullptr) m_sinks[band]->deliverPackets(packets, count);
    }
}

bool FrontendBoard::registerSink(unsigned parserBand, AnyTransportStreamSink* sink) {
    if (parserBand >= PARSER_BANDS) return false;
    std::lock_guard<std::mutex> lock(m_sinkMutex[parserBand]);
    m_sinks[parserBand] = sink;
    return true;
}

TerrestrialDemodulator* FrontendBoard::demodulator(unsigned frontEnd) {
    return frontEnd < FRONT_ENDS ? m_demodulators[frontEnd].get() : nullptr;
}

SiliconTuner* FrontendBoard::tuner(unsigned frontEnd) { return frontEnd < FRONT_ENDS ? m_tuners[frontEnd].get() : nullptr; }

TerrestrialDemodulator* FrontendBoard::gatewayDemodulator(unsigned frontEnd) {
    return frontEnd < FRONT_ENDS ? m_gatewayDemodulators[frontEnd].get() : nullptr;
}

GridTuner* FrontendBoard::gridTuner(unsigned frontEnd) { return frontEnd < FRONT_ENDS ? m_gridTuners[frontEnd].get() : nullptr; }

FirmwareDemodulator* FrontendBoard::firmwareDemodulator() { return m_firmwareDemodulator.get(); }

SiliconTuner* FrontendBoard::firmwareTuner() { return m_firmwareTuner.get(); }

QamDemodulator* FrontendBoard::qamDemodulator(unsigned index) { return index < QAM_DEMODULATORS ? m_qam[index].get() : nullptr; }

OfdmDemodulator* FrontendBoard::ofdmDemodulator(unsigned index) { return index < FRONT_ENDS ? m_ofdm[index].get() : nullptr; }

LnbSupply* FrontendBoard::lnbSupply(unsigned input) { return input < SATELLITE_INPUTS ? m_lnbSupplies[input].get() : nullptr; }

SatelliteDemodulator* FrontendBoard::satelliteDemodulator() { return m_satelliteDemodulator.get(); }

SatelliteTuner* FrontendBoard::satelliteTuner() { return m_satelliteTuner.get(); }

ChipSatelliteDemodulator* FrontendBoard::chipSatelliteDemodulator(unsigned index) {
    return index < SATELLITE_INPUTS ? m_chipSatellite[index].get() : nullptr;
}

SatelliteDish& FrontendBoard::dish() { return m_dish; }

const char* FrontendBoard::environment(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto found = m_environment.find(name);
    return found == m_environment.end() ? nullptr : found->second.c_str();
}

void FrontendBoard::setEnvironment(const std::string& name, const char* value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (value == nullptr) {
        m_environment.erase(name);
    } else {
        m_environment[name] = value;
    }
}

void FrontendBoard::setResetLine(bool high) {
    if (!high) {
        for (unsigned i = 0; i < FRONT_ENDS; ++i) {
            m_demodulators[i]->hardwareReset();
            m_tuners[i]->hardwareReset();
            m_gatewayDemodulators[i]->hardwareReset();
            m_gridTuners[i]->hardwareReset();
        }
        m_satelliteDemodulator->hardwareReset();
        m_satelliteTuner->hardwareReset();
    }
    m_i2c[FRONTEND_I2C_CHANNEL].holdInReset(!high);
}

void FrontendBoard::reset() {
    fit(FIT_TERRESTRIAL_SILICON_TUNERS);
    setResetLine(false);
    setResetLine(true);
    resetChips();
    for (unsigned i = 0; i < I2C_CHANNELS; ++i) m_i2c[i].setClockRate(I2cBus::DEFAULT_CLOCK_HZ);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_resetGpio.reset();
        m_environment.clear();
        for (ParserBandSettings& band : m_parserBands) band = ParserBandSettings{0, 0, 0, false, false, 0};
        for (InputBandSettings& settings : m_inputBandSettings) settings = defaultInputBandSettings();
    }
    for (unsigned band = 0; band < PARSER_BANDS; ++band) registerSink(band, nullptr);
}

int BoardGpio::configure(int mode, int value, int interruptMode) {
    if (mode < MODE_INPUT || mode > MODE_OUTPUT_PUSH_PULL || (value != 0 && value != 1) || interruptMode < 0) return 1;
    m_mode = mode;
    m_value = value;
    m_interruptMode = interruptMode;
    apply();
    return 0;
}

int BoardGpio::setValue(int value) {
    if (m_mode == MODE_INPUT || (value != 0 && value != 1)) return 1;
    m_value = value;
    apply();
    return 0;
}

// The level on the wire reaches the chips the pin is connected to.
void BoardGpio::apply() {
    bool high = m_mode == MODE_INPUT || m_value != 0;
    if (m_pin == FrontendBoard::FRONTEND_RESET_PIN) m_board.setResetLine(high);
}
