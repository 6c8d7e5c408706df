#include "platform/frontends/FirmwareDemodulator.h"

#include "platform/frontends/SimulatedBroadcast.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint8_t {
    LOCK_0 = 0x00,
    LOCK_1 = 0x01,
    LOCK_2 = 0x02,
    LOCK_3 = 0x03,
    CLOCK = 0x04,
    QUALITY_HIGH = 0x08,
    QUALITY_LOW = 0x09,
    QUALITY_EXTRA = 0x0A,
    LEVEL_A = 0x0D,
    LEVEL = 0x0E,
    LEVEL_B = 0x0F,
    LEVEL_C = 0x12,
    ERRORS_HIGH = 0x14,
    ERRORS_LOW = 0x15,
    CONTROL = 0x31,
    CHIP_CONTROL = 0x32,
    BANDWIDTH = 0x34,
    IF_WORD = 0x3D,
    FILTER = 0x40,
    RAM_PORT = 0x6E,
    BOOT = 0xF9,
    IDENTIFIER = 0xFF,
};
enum : uint8_t { CONTROL_STOPPED = 0x10, CHIP_RESET = 0x01, CHIP_DOWNLOAD = 0x04, CHIP_GATEWAY = 0x10 };
enum : uint8_t { BOOT_LOADER = 0x1C, BOOT_RUN = 0x10 };

const unsigned kIfToleranceKHz = 50;
// The board straps the sampling clock to 44000 kHz.
const uint8_t kDefaultStrap = 0x80;

// The quality and strength a receiver shows for the chip's figures (the usual reading of them):
// the quality figure in steps, the level falling from 100 % at 136 to 0 at 171.
unsigned qualityShown(unsigned figure) {
    static const struct { unsigned from; unsigned percent; } kSteps[] = {{89, 100}, {87, 72}, {84, 50}, {80, 30}, {74, 15}};
    for (const auto& step : kSteps) {
        if (figure >= step.from) return step.percent;
    }
    return 0;
}

unsigned strengthShown(unsigned level) {
    auto percent = [](int x) { int value = (17000 - 100 * x) / 33; return unsigned(value > 100 ? 100 : value < 0 ? 0 : value); };
    if (level >= 165 && level <= 169) return percent(int(level) - 3);
    if (level >= 157 && level <= 159) return percent(160);
    if (level >= 137 && level <= 170) return percent(int(level));
    return level <= 136 ? 100 : 0;
}

unsigned distance(unsigned a, unsigned b) { return a > b ? a - b : b - a; }

std::string hexBytes(const uint8_t* bytes, size_t count) {
    std::string text;
    char hex[4];
    for (size_t i = 0; i < count; ++i) {
        snprintf(hex, sizeof hex, i == 0 ? "%02x" : " %02x", bytes[i]);
        text += hex;
    }
    return text;
}

}  // namespace

const uint8_t FirmwareDemodulator::FIRMWARE_MAGIC[4] = {'Q', 'U', 'F', 'W'};

// The tuner behind the gateway, as the demodulator's bus sees it.
class FirmwareDemodulator::TunerPort : public AnyI2cDevice {
public:
    explicit TunerPort(FirmwareDemodulator& demod) : m_demod(demod) {}

    bool i2cWrite(const uint8_t* bytes, size_t count) override {
        std::lock_guard<std::mutex> lock(m_demod.m_mutex);
        if ((m_demod.m_regs[CHIP_CONTROL] & CHIP_GATEWAY) == 0) {
            m_demod.log("T NAK");
            return false;
        }
        m_demod.log("T W " + hexBytes(bytes, count));
        return m_demod.m_tuner->i2cWrite(bytes, count);
    }
    bool i2cRead(uint8_t* bytes, size_t count) override {
        std::lock_guard<std::mutex> lock(m_demod.m_mutex);
        if ((m_demod.m_regs[CHIP_CONTROL] & CHIP_GATEWAY) == 0) {
            m_demod.log("T NAK");
            return false;
        }
        bool read = m_demod.m_tuner->i2cRead(bytes, count);
        m_demod.log("T R: " + hexBytes(bytes, count));
        return read;
    }

private:
    FirmwareDemodulator& m_demod;
};

FirmwareDemodulator::FirmwareDemodulator(const char* sourceName, SiliconTuner* tuner, uint8_t tunerAddress,
                                         AnyTransportStreamSink* output)
    : m_tuner(tuner),
      m_tunerAddress(tunerAddress),
      m_tunerPort(new TunerPort(*this)),
      m_acquisition(sourceName, output),
      m_pointer(0),
      m_ram(RAM_SIZE, 0),
      m_booted(false),
      m_rejectFirmware(false),
      m_heldReads(0),
      m_strap(kDefaultStrap),
      m_tunerTuneCount(0),
      m_signalAtInput(false) {
    memset(m_regs, 0, sizeof m_regs);
    chipReset();
}

FirmwareDemodulator::~FirmwareDemodulator() = default;

AnyI2cDevice* FirmwareDemodulator::tunerPort() { return m_tunerPort.get(); }

void FirmwareDemodulator::log(const std::string& text) { m_log.push_back({std::this_thread::get_id(), text}); }

// Everything but the strap back to power-on; called with the lock held (or from the constructor).
void FirmwareDemodulator::chipReset() {
    m_acquisition.stop();
    memset(m_regs, 0, sizeof m_regs);
    m_regs[CLOCK] = m_strap;
    m_regs[IDENTIFIER] = BOOT_ID;
    m_regs[LOCK_0] = 0x04;
    m_regs[CONTROL] = CONTROL_STOPPED;
    m_pointer = 0;
    std::fill(m_ram.begin(), m_ram.end(), 0);
    m_booted = false;
    m_signalAtInput = false;
}

void FirmwareDemodulator::hardwareReset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strap = kDefaultStrap;
    chipReset();
    m_heldReads = 0;
    m_rejectFirmware = false;
    m_log.clear();
}

bool FirmwareDemodulator::isDelivering() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisition.isDelivering();
}

uint8_t FirmwareDemodulator::identifier() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_regs[IDENTIFIER];
}

void FirmwareDemodulator::setClockStrap(uint8_t bits) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strap = uint8_t((bits & 3) << 6);
    m_regs[CLOCK] = uint8_t((m_regs[CLOCK] & 0x3F) | m_strap);
}

void FirmwareDemodulator::rejectFirmware(bool reject) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rejectFirmware = reject;
}

void FirmwareDemodulator::holdClockOnReads(unsigned count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldReads = count;
}

std::vector<FirmwareDemodulator::LogEntry> FirmwareDemodulator::takeLog() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<LogEntry> taken;
    taken.swap(m_log);
    return taken;
}

std::vector<uint8_t> FirmwareDemodulator::ram(uint16_t address, size_t count) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        size_t at = size_t(address) + i;
        bytes.push_back(at >= RAM_START && at < size_t(RAM_START) + RAM_SIZE ? m_ram[at - RAM_START] : 0);
    }
    return bytes;
}

bool FirmwareDemodulator::i2cHoldsClock() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_heldReads == 0) return false;
    --m_heldReads;
    log("R busy");
    return true;
}

bool FirmwareDemodulator::i2cWrite(const uint8_t* bytes, size_t count) {
    if (count == 0) return true;
    std::lock_guard<std::mutex> lock(m_mutex);
    log("W " + hexBytes(bytes, count));
    m_pointer = bytes[0];
    if (m_pointer == RAM_PORT) {
        writeRam(bytes + 1, count - 1);
        return true;
    }
    for (size_t i = 1; i < count; ++i) writeRegister(m_pointer++, bytes[i]);
    return true;
}

bool FirmwareDemodulator::i2cRead(uint8_t* bytes, size_t count) {
    std::lock_guard<std::mutex> lock(m_mutex);
    uint8_t first = m_pointer;
    refresh();
    for (size_t i = 0; i < count; ++i) bytes[i] = m_regs[m_pointer++];
    char text[8];
    snprintf(text, sizeof text, "R %02x: ", first);
    log(text + hexBytes(bytes, count));
    return true;
}

// A download block: the load address, then the bytes. Only while the loader is on.
void FirmwareDemodulator::writeRam(const uint8_t* bytes, size_t count) {
    if ((m_regs[CHIP_CONTROL] & CHIP_DOWNLOAD) == 0 || m_regs[BOOT] != BOOT_LOADER || count < 2) return;
    size_t address = (size_t(bytes[0]) << 8) | bytes[1];
    for (size_t i = 2; i < count; ++i, ++address) {
        if (address >= RAM_START && address < size_t(RAM_START) + RAM_SIZE) m_ram[address - RAM_START] = bytes[i];
    }
}

void FirmwareDemodulator::writeRegister(uint8_t reg, uint8_t value) {
    switch (reg) {
        case LOCK_0:
        case LOCK_1:
        case LOCK_2:
        case LOCK_3:
        case IDENTIFIER:
            return;  // read only
        case CLOCK:
            m_regs[reg] = uint8_t((value & 0x3F) | m_strap);
            return;
        case CHIP_CONTROL:
            if (value & CHIP_RESET) {
                chipReset();
                m_regs[CHIP_CONTROL] = value;
                return;
            }
            m_regs[reg] = value;
            return;
        case BOOT: {
            uint8_t before = m_regs[reg];
            m_regs[reg] = value;
            if (value == BOOT_RUN && before != BOOT_RUN) boot();
            return;
        }
        case CONTROL: {
            bool wasStopped = (m_regs[reg] & CONTROL_STOPPED) != 0;
            m_regs[reg] = value;
            if (value & CONTROL_STOPPED) {
                m_acquisition.stop();
            } else if (wasStopped) {
                startAcquisition();
            }
            return;
        }
        default:
            m_regs[reg] = value;
    }
}

// The CPU starts: a valid image in RAM makes the chip identify as RUNNING_ID. The chip is busy
// for its first read after the start.
void FirmwareDemodulator::boot() {
    const std::vector<uint8_t>& ram = m_ram;
    size_t length = (size_t(ram[4]) << 8) | ram[5];
    bool valid = !m_rejectFirmware && memcmp(ram.data(), FIRMWARE_MAGIC, sizeof FIRMWARE_MAGIC) == 0 && length >= 8 &&
                 length <= ram.size();
    if (valid) {
        unsigned sum = 0;
        for (size_t i = 0; i + 2 < length; ++i) sum += ram[i];
        valid = uint16_t(sum) == ((unsigned(ram[length - 2]) << 8) | ram[length - 1]);
    }
    m_booted = valid;
    m_regs[IDENTIFIER] = valid ? RUNNING_ID : BOOT_ID;
    m_heldReads += 1;
}

unsigned FirmwareDemodulator::samplingClockKHz() const {
    switch (m_regs[CLOCK] >> 6) {
        case 0: return 46080;
        case 2:
        case 3: return 44000;
        default: return 0;
    }
}

// Starts an acquisition on what the registers say: it will lock when the firmware runs, the IF
// word and the filter match the sampling clock and the tuner's IF, and the tuner is locked on a
// DVB-T multiplex of the bandwidth set.
void FirmwareDemodulator::startAcquisition() {
    TunerRfState rf = m_tuner->rfState();
    m_tunerTuneCount = rf.tuneCount;
    std::shared_ptr<const Headend> headend = SimulatedBroadcast::instance().headend();
    m_signalAtInput = rf.locked && headend->findSignal(rf.frequencyKHz) != nullptr;

    unsigned clock = samplingClockKHz();
    unsigned ifWord = (unsigned(m_regs[IF_WORD]) << 8) | m_regs[IF_WORD + 1];
    unsigned ifKHz = clock == 0 ? 0 : unsigned((uint64_t(ifWord) * clock + 32768) >> 16);
    bool ifMatches = rf.ifKHz != 0 && distance(ifKHz, rf.ifKHz) <= kIfToleranceKHz;
    bool filterMatches = ((m_regs[FILTER] & 0x04) != 0) == (clock == 44000);
    static const unsigned kBandwidths[4] = {8, 7, 6, 0};
    unsigned bandwidth = kBandwidths[(m_regs[BANDWIDTH] >> 4) & 3];

    std::shared_ptr<const Multiplex> mux;
    if (m_booted && clock != 0 && ifMatches && filterMatches && bandwidth != 0 && rf.locked && rf.bandwidthMHz >= bandwidth) {
        mux = headend->findTerrestrial(DeliverySystem::T, rf.frequencyKHz, bandwidth);
    }
    m_acquisition.start(mux);
}

// Brings the lock chain and the figures up to date: the chain climbs as the acquisition
// proceeds; a retune of the tuner since loses the lock.
void FirmwareDemodulator::refresh() {
    if (m_acquisition.multiplex() != nullptr && m_tuner->rfState().tuneCount != m_tunerTuneCount) {
        m_acquisition.stop();
        m_signalAtInput = false;
    }
    SignalAcquisition::State state = m_acquisition.state();
    bool locked = state == SignalAcquisition::LOCKED;
    bool coming = state == SignalAcquisition::ACQUIRING && m_acquisition.multiplex() != nullptr;
    double progress = locked ? 1 : coming ? m_acquisition.progress() : 0;
    bool agc = locked || (coming && progress >= 0.25) || m_signalAtInput;
    m_regs[LOCK_0] = uint8_t((agc ? 0x01 : 0) | (m_signalAtInput || locked ? 0 : 0x04));
    m_regs[LOCK_1] = locked || (coming && progress >= 0.5) ? 0x01 : 0;
    m_regs[LOCK_2] = locked || (coming && progress >= 0.75) ? 0x01 : 0;
    m_regs[LOCK_3] = locked ? 0x09 : 0;
    if (locked) showFigures(*m_acquisition.multiplex());
}

// The quality and level registers that show the multiplex's figures as nearly as they can.
void FirmwareDemodulator::showFigures(const Multiplex& mux) {
    unsigned bestFigure = 0;
    for (unsigned figure = 0; figure <= 10; ++figure) {
        if (distance(qualityShown(figure * 15), mux.quality) < distance(qualityShown(bestFigure * 15), mux.quality)) {
            bestFigure = figure;
        }
    }
    unsigned bestLevel = 0;
    for (unsigned level = 0; level <= 255; ++level) {
        if (distance(strengthShown(level), mux.strength) < distance(strengthShown(bestLevel), mux.strength)) bestLevel = level;
    }
    m_regs[QUALITY_HIGH] = uint8_t(bestFigure >> 8);
    m_regs[QUALITY_LOW] = uint8_t(bestFigure);
    m_regs[QUALITY_EXTRA] = 0;
    m_regs[LEVEL] = uint8_t(bestLevel);
    m_regs[LEVEL_A] = uint8_t(bestLevel + 8);
    m_regs[LEVEL_B] = uint8_t(bestLevel / 2);
    m_regs[LEVEL_C] = 0x3F;
    unsigned errors = (100 - mux.quality) * 4;
    m_regs[ERRORS_HIGH] = uint8_t(errors >> 8);
    m_regs[ERRORS_LOW] = uint8_t(errors);
}
