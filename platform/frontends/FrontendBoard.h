// FrontendBoard: the front-end hardware of the PC board. I2C channel 1 carries two terrestrial
// front ends, each a silicon tuner feeding a demodulator:
//     front end 0: tuner at 7-bit address 0x60, demodulator at 0x6C, output on input band 0
//     front end 1: tuner at 7-bit address 0x63, demodulator at 0x6D, output on input band 1
// GPIO FRONTEND_RESET_PIN is their reset line: driven low it holds every chip of the channel in
// reset; released (high, or never driven) they run. A parser band takes the packets of one input
// band to the transport-stream sink registered on it.
#ifndef PLATFORM_FRONTENDS_FRONTENDBOARD_H
#define PLATFORM_FRONTENDS_FRONTENDBOARD_H

#include "platform/frontends/AnyTransportStreamSink.h"
#include "platform/frontends/I2cBus.h"
#include "platform/frontends/SiliconTuner.h"
#include "platform/frontends/TerrestrialDemodulator.h"

#include <memory>
#include <mutex>

class BoardGpio;

class FrontendBoard {
public:
    enum { I2C_CHANNELS = 4, FRONTEND_I2C_CHANNEL = 1, FRONT_ENDS = 2, INPUT_BANDS = 4, PARSER_BANDS = 8 };
    enum : unsigned { FRONTEND_RESET_PIN = 0x40009 };
    // Parser band sources and transport types.
    enum { SOURCE_INPUT_BAND = 1 };
    enum { TRANSPORT_MPEG2_TS = 2 };

    static FrontendBoard& instance();

    // An I2C channel, or null for an index the board does not have.
    I2cBus* i2cChannel(unsigned index);

    // Opens a GPIO pin of the given type (0 standard); null when the board has no such pin.
    // A pin stays open for the life of the board; opening it again gives the same pin.
    BoardGpio* openGpio(unsigned pin, int type);

    // Sets where a parser band takes its packets from: an input band (sourceType
    // SOURCE_INPUT_BAND) carrying the given transport type. 0 on success, 1 for a bad argument.
    int setParserBand(unsigned band, int sourceType, unsigned inputBand, int transportType);
    // The input band a parser band takes, or -1 when it is not set.
    int parserBandInput(unsigned band) const;

    // Registers the sink that receives a parser band's packets (null removes it). Once it
    // returns, an earlier sink of the band is no longer called.
    bool registerSink(unsigned parserBand, AnyTransportStreamSink* sink);

    // The demodulator and tuner of a front end (tests).
    TerrestrialDemodulator* demodulator(unsigned frontEnd);
    SiliconTuner* tuner(unsigned frontEnd);

    // Power-on state: every chip reset, every stream stopped, GPIOs closed and released, parser
    // bands unset, sinks removed (tests).
    void reset();

    // Called by the reset GPIO: level 0 holds the front-end chips in reset.
    void setResetLine(bool high);

private:
    class InputBand;

    FrontendBoard();

    I2cBus m_i2c[I2C_CHANNELS];
    std::unique_ptr<InputBand> m_inputBands[INPUT_BANDS];
    std::unique_ptr<SiliconTuner> m_tuners[FRONT_ENDS];
    std::unique_ptr<TerrestrialDemodulator> m_demodulators[FRONT_ENDS];

    mutable std::mutex m_mutex;  // guards the GPIO and parser band fields below
    std::unique_ptr<BoardGpio> m_resetGpio;
    struct ParserBand {
        int inputBand = -1;
        int transportType = 0;
    } m_parserBands[PARSER_BANDS];
    // One lock per parser band, held while its sink is called and while it changes.
    std::mutex m_sinkMutex[PARSER_BANDS];
    AnyTransportStreamSink* m_sinks[PARSER_BANDS];
};

// BoardGpio: one GPIO pin of the board.
class BoardGpio {
public:
    enum { MODE_INPUT = 0, MODE_OUTPUT_OPEN_DRAIN = 1, MODE_OUTPUT_PUSH_PULL = 2 };

    BoardGpio(FrontendBoard& board, unsigned pin) : m_board(board), m_pin(pin), m_mode(MODE_INPUT), m_value(1), m_interruptMode(0) {}

    // Sets mode, output value and interrupt mode together. 0 on success, 1 for a bad argument.
    int configure(int mode, int value, int interruptMode);
    // Drives the pin (an output) to value. 0 on success, 1 when the pin is not an output.
    int setValue(int value);
    unsigned pin() const { return m_pin; }
    int mode() const { return m_mode; }
    int value() const { return m_value; }

private:
    void apply();

    FrontendBoard& m_board;
    unsigned m_pin;
    int m_mode;
    int m_value;
    int m_interruptMode;
};

#endif
