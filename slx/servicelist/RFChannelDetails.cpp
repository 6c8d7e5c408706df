#include "slx/servicelist/RFChannelDetails.h"

RFChannelDetails::RFChannelDetails()
    : channelNumber(-1),
      networkType(0),
      channelName(0),
      frequency(0),
      field4(0),
      bandwidth(0),
      symbolRate(0),
      polarisation(0),
      field8(-1),
      modulation(0),
      field10(0),
      hierarchical(false),
      lowPriority(false),
      field13(0),
      codeRate(0),
      ipPort(0),
      field17(0) {}

RFChannelDetails::RFChannelDetails(int channel) : RFChannelDetails() {
    channelNumber = channel;
    networkType = 17;
}
