// AnyMediaFileInformationObserver: what a listener of MediaFileInformationPublisher receives: the
// progress of a media file query (some files read, all read, the query stopped).
#ifndef IVRA_PUBLISHERS_ANYMEDIAFILEINFORMATIONOBSERVER_H
#define IVRA_PUBLISHERS_ANYMEDIAFILEINFORMATIONOBSERVER_H

class AnyMediaFileInformationObserver {
public:
    virtual ~AnyMediaFileInformationObserver() {}
    virtual void mediaFileReadProgress() = 0;
    virtual void mediaFileReadCompleted() = 0;
    virtual void mediaFileReadStopCompleted() = 0;
};

#endif
