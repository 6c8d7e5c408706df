#include "platform/frontends/FrontendBoard.h"

namespace {

const uint8_t kTunerAddress[FrontendBoard::FRONT_ENDS] = {0x60, 0x63};
const uint8_t kDemodulatorAddress[FrontendBoard::FRONT_ENDS] = {0x6C, 0x6D};
const char* const kSourceName[FrontendBoard::FRONT_ENDS] = {"FrontEnd0Stream", "FrontEnd1Stream"};

}  // namespace

// The packets of one input band, handed to every parser band that takes that input band.
class FrontendBoard::InputBand : public AnyTransportStreamSink {
public:
    InputBand(FrontendBoard& board, unsigned index) : m_board(board), m_index(int(index)) {}

    void deliverPackets(const uint8_t* packets, unsigned count) override {
        for (unsigned band = 0; band < PARSER_BANDS; ++band) {
            if (m_board.parserBandInput(band) != m_index) continue;
            // The sink is called under its band's lock, so that a sink removed is never called again.
            std::lock_guard<std::mutex> lock(m_board.m_sinkMutex[band]);
            if (m_board.m_sinks[band] != nullptr) m_board.m_sinks[band]->deliverPackets(packets, count);
        }
    }

private:
    FrontendBoard& m_board;
    int m_index;
};

FrontendBoard& FrontendBoard::instance() {
    // Never destroyed: packet source threads may still run while the process ends.
    static FrontendBoard* board = new FrontendBoard();
    return *board;
}

FrontendBoard::FrontendBoard() {
    for (unsigned band = 0; band < INPUT_BANDS; ++band) m_inputBands[band].reset(new InputBand(*this, band));
    for (unsigned band = 0; band < PARSER_BANDS; ++band) m_sinks[band] = nullptr;
    for (unsigned i = 0; i < FRONT_ENDS; ++i) {
        m_tuners[i].reset(new SiliconTuner());
        m_demodulators[i].reset(new TerrestrialDemodulator(kSourceName[i], m_tuners[i].get(), m_inputBands[i].get()));
        m_i2c[FRONTEND_I2C_CHANNEL].attach(kTunerAddress[i], m_tuners[i].get());
        m_i2c[FRONTEND_I2C_CHANNEL].attach(kDemodulatorAddress[i], m_demodulators[i].get());
    }
}

I2cBus* FrontendBoard::i2cChannel(unsigned index) { return index < I2C_CHANNELS ? &m_i2c[index] : nullptr; }

BoardGpio* FrontendBoard::openGpio(unsigned pin, int type) {
    if (pin != FRONTEND_RESET_PIN || type != 0) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_resetGpio == nullptr) m_resetGpio.reset(new BoardGpio(*this, pin));
    return m_resetGpio.get();
}

int FrontendBoard::setParserBand(unsigned band, int sourceType, unsigned inputBand, int transportType) {
    if (band >= PARSER_BANDS || sourceType != SOURCE_INPUT_BAND || inputBand >= INPUT_BANDS ||
        transportType != TRANSPORT_MPEG2_TS) {
        return 1;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parserBands[band].inputBand = int(inputBand);
    m_parserBands[band].transportType = transportType;
    return 0;
}

int FrontendBoard::parserBandInput(unsigned band) const {
    if (band >= PARSER_BANDS) return -1;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parserBands[band].inputBand;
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

void FrontendBoard::setResetLine(bool high) {
    if (!high) {
        for (unsigned i = 0; i < FRONT_ENDS; ++i) {
            m_demodulators[i]->hardwareReset();
            m_tuners[i]->hardwareReset();
        }
    }
    m_i2c[FRONTEND_I2C_CHANNEL].holdInReset(!high);
}

void FrontendBoard::reset() {
    setResetLine(false);
    setResetLine(true);
    for (unsigned i = 0; i < I2C_CHANNELS; ++i) m_i2c[i].setClockRate(I2cBus::DEFAULT_CLOCK_HZ);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_resetGpio.reset();
        for (ParserBand& band : m_parserBands) band = ParserBand();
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
