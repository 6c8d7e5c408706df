// VideoStreamPmtParser: appends the video streams of a PMT (stream types 1, 2 and 27) to a
// store, in PMT order. It does not empty the store first.
#ifndef SLX_AV_VIDEOSTREAMPMTPARSER_H
#define SLX_AV_VIDEOSTREAMPMTPARSER_H

class PMT;
class VideoStreamStore;

class VideoStreamPmtParser {
public:
    explicit VideoStreamPmtParser(VideoStreamStore& store) : m_store(store) {}
    void parse(const PMT& pmt);
    // Stream types 1 (MPEG-1), 2 (MPEG-2) and 27 (H.264).
    static bool isVideoStreamType(unsigned streamType) { return streamType == 1 || streamType == 2 || streamType == 27; }

private:
    VideoStreamStore& m_store;
};

#endif
