// The recordings of the DVR tests: one of a single video or audio stream, requested on a given
// second.
#ifndef TESTS_DVR_DVRRECORDINGSAMPLES_H
#define TESTS_DVR_DVRRECORDINGSAMPLES_H

#include "dvr/DvrRecordingInfo.h"
#include "dvr/DvrStreamTypes.h"

namespace dvrindextest {

// A recording requested at 20:30 and the second on 14 March 2014 (month and day from 0), of one
// video or audio stream.
inline DvrRecordingInfo infoAt(unsigned second, bool video = true) {
    DvrRecordingInfo info(2014, 2, 14, 20, 30, second);
    info.setEventName("Old Houses");
    info.serviceHandle = 0x10001041;
    DvrStream s;
    s.type = video ? DvrStreamTypes::MPEG2_VIDEO : DvrStreamTypes::MPEG_AUDIO;
    s.pid = 0x111;
    info.streams[0] = s;
    info.streamCount = 1;
    return info;
}

}  // namespace dvrindextest

#endif
