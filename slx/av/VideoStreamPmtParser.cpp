/*
 * Walks the PMT once, storing the pid and type of each video entry, repeated ones included.
 */
#include "slx/av/VideoStreamPmtParser.h"

#include "slx/av/VideoStreamStore.h"
#include "slx/tables/PMT.h"

void VideoStreamPmtParser::parse(const PMT& pmt) {
    for (PMTSubtableConstIterator it = pmt.begin(); it != pmt.end(); ++it) {
        if (isVideoStreamType(it.streamType())) m_store.addStream(it.pid(), it.streamType());
    }
}
