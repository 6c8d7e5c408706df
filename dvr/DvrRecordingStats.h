// DvrRecordingStats: a recording's duration and size as the DVR module reports them (0 until it
// has), and its requested time-shift size (0 for an ordinary recording).
#ifndef DVR_DVRRECORDINGSTATS_H
#define DVR_DVRRECORDINGSTATS_H

struct DvrRecordingStats {
    DvrRecordingStats() : durationSecs(0), sizeKb(0), timeslipSizeSecs(0) {}
    int durationSecs;
    int sizeKb;
    int timeslipSizeSecs;
};

#endif
