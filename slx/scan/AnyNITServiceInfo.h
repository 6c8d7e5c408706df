// AnyNITServiceInfo: what a NIT says about one service: its logical channel number, whether it
// is visible and selectable by number, its HD simulcast number and its PLP.
#ifndef SLX_ANYNITSERVICEINFO_H
#define SLX_ANYNITSERVICEINFO_H

class AnyNITServiceInfo {
public:
    struct Result {
        Result()
            : logicalChannelNumber(-1),
              numericSelection(false),
              visible(false),
              hdSimulcastPresent(false),
              hdSimulcastVisible(false),
              hdSimulcastLogicalChannelNumber(0),
              plpId(256) {}
        int logicalChannelNumber;  // -1: none
        bool numericSelection;
        bool visible;
        bool hdSimulcastPresent;
        bool hdSimulcastVisible;
        int hdSimulcastLogicalChannelNumber;  // 0: none
        int plpId;                            // 256: none
    };

    enum : unsigned { ANY_ID = 0x1FFFF };

    // The NIT's information on the service (ANY_ID for onid or tsid matches any); false, result
    // untouched, when the NIT says nothing of it.
    virtual bool extract(unsigned onid, unsigned tsid, unsigned serviceId, Result& result) const = 0;
    virtual ~AnyNITServiceInfo() {}
};

#endif
