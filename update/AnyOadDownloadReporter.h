// AnyOadDownloadReporter: how the over-air DCF processor reports to its download engine: the
// download error of a failed step, whether the carousel is an enhanced SSU carousel, and the
// version of the image the one temporary image already holds: written by an earlier DCF of this
// search or of an earlier one.
#ifndef UPDATE_ANYOADDOWNLOADREPORTER_H
#define UPDATE_ANYOADDOWNLOADREPORTER_H

class AnyOadDownloadReporter {
public:
    virtual ~AnyOadDownloadReporter() {}
    virtual void setDownloadError(int code, bool flag) = 0;
    virtual bool isEnhancedCarousel() = 0;
    // True with the version when an image has been written.
    virtual bool keptImageVersion(unsigned long& version) = 0;
};

#endif
