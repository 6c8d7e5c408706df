// FrontendBoard: the front-end hardware of the PC board. The board is fitted with the front ends
// of one hardware configuration at a time (fit()); by default, and after reset(), with two
// terrestrial front ends of silicon tuners feeding demodulators:
//   FIT_TERRESTRIAL_SILICON_TUNERS ("DVBT2_SonyMaxlinear"), on I2C channel 1:
//       front end 0: tuner at 7-bit address 0x60, demodulator at 0x6C, output on input band 0
//       front end 1: tuner at 7-bit address 0x63, demodulator at 0x6D, output on input band 1
//   FIT_TERRESTRIAL_GATEWAY_TUNERS ("DVBT2_SonyEntropic"), on I2C channel 1: demodulators with
//       their tuner behind their gateway (tuner address 0x60 on the secondary bus):
//       front end 0: demodulator at 0x6D, its cable core at 0x6F, output on input band 0
//       front end 1: demodulator at 0x6C, its cable core at 0x6E, output on input band 1
//   FIT_CABLE_CHIP ("DVBC_BcmInternal"): the chip's four QAM demodulators as chip front ends
//       0 to 3; 0 and 1 deliver over MTSIF connectors 0 and 1, 2 and 3 on input bands 3 and 2
//   FIT_TERRESTRIAL_CHIP ("DVBT2_bcm3461"): two OFDM demodulators as chip front ends 0 and 1,
//       delivering on input bands 2 and 3
//   FIT_TERRESTRIAL_FIRMWARE ("DVBT_RenesasMaxlinear"), on I2C channel 3: the firmware-loaded
//       DVB-T demodulator at 0x6C with its silicon tuner behind its gateway at 0x60, output on
//       input band 1
//   FIT_SATELLITE_DEMODULATOR ("DVBS2_Montage"), on I2C channel 1: the external DVB-S2
//       demodulator at 0x68 with its satellite tuner behind its repeater at 0x60, the LNB supply
//       controller of satellite input 0 at 0x0B; output on input band 0
//   FIT_SATELLITE_CHIP ("DVBS2_BcmInternal"): the chip's two satellite demodulators as chip front
//       ends 0 and 1 on satellite inputs 0 and 1, delivering on input bands 0 and 1; the LNB
//       supply controllers of the inputs at 0x0B and 0x0A on I2C channel 1
//   FIT_HYBRID_FIRMWARE ("Hybrid_BcmInternalS2_RenesasT"): the chip's satellite demodulator 0 with
//       its LNB supply controller as in FIT_SATELLITE_CHIP, and the chips of FIT_TERRESTRIAL_FIRMWARE
//   FIT_HYBRID_SILICON ("Hybrid_BcmInternalS2_Sony2837TC"): the chip's satellite demodulator 0 with
//       its LNB supply controller, and terrestrial front end 1 of FIT_TERRESTRIAL_SILICON_TUNERS
// Satellite inputs 0 and 1 are the feeds of the dish (dish()); every byte written to their LNB
// supply controllers and every DiSEqC message and tone burst goes to the dish's log.
// GPIO FRONTEND_RESET_PIN is the reset line of channel 1 (as a standard or an auxiliary GPIO):
// driven low it holds every chip of the channel in reset; released (high, or never driven) they
// run. A parser band takes the packets of one input band or MTSIF connector to the
// transport-stream sink registered on it.
#ifndef PLATFORM_FRONTENDS_FRONTENDBOARD_H
#define PLATFORM_FRONTENDS_FRONTENDBOARD_H

#include "platform/frontends/AnyTransportStreamSink.h"
#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/ChipSatelliteDemodulator.h"
#include "platform/frontends/FirmwareDemodulator.h"
#include "platform/frontends/GridTuner.h"
#include "platform/frontends/I2cBus.h"
#include "platform/frontends/LnbSupply.h"
#include "platform/frontends/OfdmDemodulator.h"
#include "platform/frontends/QamDemodulator.h"
#include "platform/frontends/SatelliteDemodulator.h"
#include "platform/frontends/SatelliteDish.h"
#include "platform/frontends/SatelliteTuner.h"
#include "platform/frontends/SiliconTuner.h"
#include "platform/frontends/TerrestrialDemodulator.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class BoardGpio;

class FrontendBoard {
public:
    enum {
        I2C_CHANNELS = 4,
        FRONTEND_I2C_CHANNEL = 1,
        FIRMWARE_I2C_CHANNEL = 3,
        FRONT_ENDS = 2,
        INPUT_BANDS = 4,
        MTSIF_CONNECTORS = 2,
        PARSER_BANDS = 8,
        CHIP_FRONTENDS = 4,
        INPUT_BAND_FLAGS = 11,
        SATELLITE_INPUTS = 2,
    };
    enum : unsigned { FRONTEND_RESET_PIN = 0x40009 };
    enum { GPIO_STANDARD = 0, GPIO_AUX = 4 };
    enum Fitting {
        FIT_TERRESTRIAL_SILICON_TUNERS,
        FIT_TERRESTRIAL_GATEWAY_TUNERS,
        FIT_CABLE_CHIP,
        FIT_TERRESTRIAL_CHIP,
        FIT_TERRESTRIAL_FIRMWARE,
        FIT_SATELLITE_DEMODULATOR,
        FIT_SATELLITE_CHIP,
        FIT_HYBRID_FIRMWARE,
        FIT_HYBRID_SILICON,
    };
    // Parser band sources and transport types.
    enum { SOURCE_INPUT_BAND = 1, SOURCE_MTSIF = 2 };
    enum { TRANSPORT_MPEG2_TS = 2 };

    // Where a parser band takes its packets from, and two flags and a rate limit of the band that
    // the simulated demux does not act on (all-pass, null packets kept, maximum data rate).
    struct ParserBandSettings {
        int sourceType;  // 0: not set
        unsigned source;
        int transportType;
        bool allPass;
        bool acceptNullPackets;
        uint32_t maxDataRate;  // bits per second the band may take, 0 for the chip's default
    };
    // The signal settings of an input band: its flags in the chip's order, and the packet length.
    // An input band passes packets on only with a packet length of 188 (the default).
    struct InputBandSettings {
        uint8_t flags[INPUT_BAND_FLAGS];
        unsigned packetLength;
    };

    static FrontendBoard& instance();

    // Fits the board with the front ends of a configuration; the chips of the previous fitting
    // are taken off their buses and stopped.
    void fit(Fitting fitting);
    Fitting fitting() const;

    // An I2C channel, or null for an index the board does not have.
    I2cBus* i2cChannel(unsigned index);
    // The chip front ends the platform configuration lists: the front end of an index, or null.
    ChipFrontend* chipFrontend(unsigned index);

    // Opens a GPIO pin of the given type (GPIO_STANDARD or GPIO_AUX); null when the board has no
    // such pin. A pin stays open for the life of the board; opening it again gives the same pin.
    BoardGpio* openGpio(unsigned pin, int type);

    // Sets where a parser band takes its packets from: an input band (SOURCE_INPUT_BAND) or an
    // MTSIF connector (SOURCE_MTSIF) carrying the given transport type; the flags are cleared.
    // 0 on success, 1 for a bad argument.
    int setParserBand(unsigned band, int sourceType, unsigned source, int transportType);
    ParserBandSettings parserBandSettings(unsigned band) const;
    int setParserBandSettings(unsigned band, const ParserBandSettings& settings);
    // The input band a parser band takes, or -1 when it takes none.
    int parserBandInput(unsigned band) const;
    InputBandSettings inputBandSettings(unsigned band) const;
    int setInputBandSettings(unsigned band, const InputBandSettings& settings);

    // Registers the sink that receives a parser band's packets (null removes it). Once it
    // returns, an earlier sink of the band is no longer called.
    bool registerSink(unsigned parserBand, AnyTransportStreamSink* sink);

    // The environment of the chip's driver library: the value of a variable, or null when it is not
    // set (valid until the variable is set again). The board sets none; tests do.
    const char* environment(const std::string& name) const;
    void setEnvironment(const std::string& name, const char* value);

    // The dish at the satellite inputs, with the log of what reached it.
    SatelliteDish& dish();

    // The chips of the fittings (tests).
    TerrestrialDemodulator* demodulator(unsigned frontEnd);
    SiliconTuner* tuner(unsigned frontEnd);
    TerrestrialDemodulator* gatewayDemodulator(unsigned frontEnd);
    GridTuner* gridTuner(unsigned frontEnd);
    FirmwareDemodulator* firmwareDemodulator();
    SiliconTuner* firmwareTuner();
    QamDemodulator* qamDemodulator(unsigned index);
    OfdmDemodulator* ofdmDemodulator(unsigned index);
    LnbSupply* lnbSupply(unsigned input);
    SatelliteDemodulator* satelliteDemodulator();
    SatelliteTuner* satelliteTuner();
    ChipSatelliteDemodulator* chipSatelliteDemodulator(unsigned index);

    // Power-on state with the default fitting: every chip reset, every stream stopped, GPIOs
    // closed and released, parser and input bands unset, sinks removed (tests).
    void reset();

    // Called by the reset GPIO: level 0 holds the chips of channel 1 in reset.
    void setResetLine(bool high);

private:
    class Source;
    enum { QAM_DEMODULATORS = 4 };

    FrontendBoard();
    void resetChips();
    void attachChips(Fitting fitting);
    void deliver(int sourceType, unsigned source, const uint8_t* packets, unsigned count);

    I2cBus m_i2c[I2C_CHANNELS];
    std::unique_ptr<Source> m_inputBands[INPUT_BANDS];
    std::unique_ptr<Source> m_mtsif[MTSIF_CONNECTORS];
    std::unique_ptr<SiliconTuner> m_tuners[FRONT_ENDS];
    std::unique_ptr<TerrestrialDemodulator> m_demodulators[FRONT_ENDS];
    std::unique_ptr<GridTuner> m_gridTuners[FRONT_ENDS];
    std::unique_ptr<TerrestrialDemodulator> m_gatewayDemodulators[FRONT_ENDS];
    std::unique_ptr<SiliconTuner> m_firmwareTuner;
    std::unique_ptr<FirmwareDemodulator> m_firmwareDemodulator;
    std::unique_ptr<QamDemodulator> m_qam[QAM_DEMODULATORS];
    std::unique_ptr<OfdmDemodulator> m_ofdm[FRONT_ENDS];
    SatelliteDish m_dish;
    std::unique_ptr<LnbSupply> m_lnbSupplies[SATELLITE_INPUTS];
    std::unique_ptr<SatelliteTuner> m_satelliteTuner;
    std::unique_ptr<SatelliteDemodulator> m_satelliteDemodulator;
    std::unique_ptr<ChipSatelliteDemodulator> m_chipSatellite[SATELLITE_INPUTS];

    mutable std::mutex m_mutex;  // guards the fitting, GPIO, parser and input band fields and the environment below
    Fitting m_fitting;
    std::unique_ptr<BoardGpio> m_resetGpio;
    ParserBandSettings m_parserBands[PARSER_BANDS];
    InputBandSettings m_inputBandSettings[INPUT_BANDS];
    // One lock per parser band, held while its sink is called and while it changes.
    std::mutex m_sinkMutex[PARSER_BANDS];
    AnyTransportStreamSink* m_sinks[PARSER_BANDS];
    std::map<std::string, std::string> m_environment;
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
