// LNBConfiguration: what the installation menus tell about one LNB of a satellite dish: the
// orbital position it looks at (tenths of a degree, positive east) and its local oscillator and
// band switch frequencies (kHz). This receiver tunes no satellite by configured LNBs: the control
// API takes the configuration and keeps nothing.
#ifndef SLX_LNBCONFIGURATION_H
#define SLX_LNBCONFIGURATION_H

struct LNBConfiguration {
    int orbitalPosition = 0;
    int lowBandOscillator = 0;
    int highBandOscillator = 0;
    int switchFrequency = 0;
};

#endif
