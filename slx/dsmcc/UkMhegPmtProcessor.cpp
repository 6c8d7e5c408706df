#include "slx/dsmcc/UkMhegPmtProcessor.h"

#include "slx/dsmcc/NetworkBootInfo.h"
#include "slx/dsmcc/ServiceBootInfo.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("dsmcc_pmt", false);

bool UkMhegPmtProcessor::processMhegDataBroadcast(unsigned pid, const unsigned char* p, const unsigned char* end,
                                                  unsigned& bootPriority, NetworkBootInfo& networkBootInfo,
                                                  ServiceBootInfo& serviceBootInfo) const {
    bool mheg = false;
    while (p && end - p >= 4) {
        unsigned typeCode = (unsigned(p[0]) << 8) | p[1];
        unsigned priority = p[2];
        unsigned dataLength = p[3];
        const unsigned char* data = p + 4;
        if (dataLength > unsigned(end - data)) {
            trace_output(&s_tracer, 4, 1, 0, trace_string("PID 0x%x: MHEG application entry overruns\n", pid));
            break;
        }
        const unsigned char* dataEnd = data + dataLength;
        p = dataEnd;
        if (typeCode == 0x0101 || typeCode == 0x0505) {
            bootPriority = priority;
            mheg = true;
        } else if (typeCode == 0x0000) {
            mheg = false;
        } else {
            continue;
        }
        while (dataEnd - data >= 2) {
            unsigned subLength = data[1];
            if (subLength > unsigned(dataEnd - data) - 2) break;
            if (data[0] == 1)
                networkBootInfo.processNetworkBootInfo(data, subLength + 2);
            else if (data[0] == 2)
                serviceBootInfo.processServiceBootInfo(data);
            data += subLength + 2;
        }
    }
    return mheg;
}
