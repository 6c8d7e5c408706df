// Gpio: the chip's general-purpose I/O lines. A line is named by its block (0 the standard block,
// 4 the always-on block) and its pin; it must be opened before use and one open at a time is
// allowed, as on the chip. A line set to output drives the level given. Every level a line was
// driven to is kept, so that tests can read what a sequence of switching did.
#ifndef PLATFORM_CHIP_GPIO_H
#define PLATFORM_CHIP_GPIO_H

#include <map>
#include <mutex>
#include <utility>
#include <vector>

class GpioBank;

class Gpio {
public:
    enum Mode { MODE_INPUT = 0, MODE_OUTPUT = 1 };

    struct Settings {
        int mode;   // Mode
        int level;  // 0 low, 1 high
    };

    unsigned kind() const { return m_kind; }
    unsigned pin() const { return m_pin; }
    void getSettings(Settings* settings) const;
    int setSettings(const Settings& settings);

private:
    friend class GpioBank;
    Gpio(GpioBank* bank, unsigned kind, unsigned pin) : m_bank(bank), m_kind(kind), m_pin(pin) {}
    Gpio(const Gpio&) = delete;
    Gpio& operator=(const Gpio&) = delete;

    GpioBank* const m_bank;
    const unsigned m_kind;
    const unsigned m_pin;
};

class GpioBank {
public:
    enum { PINS = 256, KINDS = 8 };

    GpioBank() = default;
    // Null for a pin or block out of range, or a line that is open already.
    Gpio* open(unsigned kind, unsigned pin);
    void close(Gpio* gpio);

    // What tests read: whether the line is open, driven as an output, its level (-1 never driven)
    // and every level it was driven to, in order.
    bool isOpen(unsigned kind, unsigned pin) const;
    int level(unsigned kind, unsigned pin) const;
    std::vector<int> history(unsigned kind, unsigned pin) const;
    void clearHistory();
    // Every line closed and undriven.
    void reset();

private:
    friend class Gpio;
    struct Line {
        bool open = false;
        Gpio::Settings settings = Gpio::Settings{Gpio::MODE_INPUT, 0};
        bool driven = false;
        std::vector<int> history;
    };
    GpioBank(const GpioBank&) = delete;
    GpioBank& operator=(const GpioBank&) = delete;

    mutable std::mutex m_mutex;  // guards the fields below
    std::map<std::pair<unsigned, unsigned>, Line> m_lines;
    std::map<std::pair<unsigned, unsigned>, Gpio*> m_objects;  // never freed: handles stay valid
};

#endif
