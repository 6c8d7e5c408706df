// ChannelScanStatistics: the counts of a channel scan that the statistics dialog shows: channels
// scanned, services (television and radio together), television services, radio services. The
// record has ten counters; the first two and the last four are kept for other scan kinds and stay
// 0 here. Copied whole.
#ifndef APP_CHANNELSCANSTATISTICS_H
#define APP_CHANNELSCANSTATISTICS_H

struct ChannelScanStatistics {
    int reserved1 = 0;
    int reserved2 = 0;
    int channelsScanned = 0;
    int services = 0;
    int tvServices = 0;
    int radioServices = 0;
    int reserved3 = 0;
    int reserved4 = 0;
    int reserved5 = 0;
    int reserved6 = 0;

    void clear() { *this = ChannelScanStatistics(); }
    bool isClear() const {
        return reserved1 == 0 && reserved2 == 0 && channelsScanned == 0 && services == 0 && tvServices == 0 && radioServices == 0 && reserved3 == 0 &&
               reserved4 == 0 && reserved5 == 0 && reserved6 == 0;
    }
};

#endif
