// AnyResourceClient: a party that competes for the display resources (OSD planes, the video and
// audio decoders) at a fixed priority level, 0 the most important to 3. The resource arbitrator
// suspends and resumes it as its requests stop or start fitting.
#ifndef SLX_AV_ANYRESOURCECLIENT_H
#define SLX_AV_ANYRESOURCECLIENT_H

class AnyResourceClient {
public:
    // 0 UI, 1 teletext or MHEG, 2 subtitles, 3 images.
    virtual unsigned priority() const = 0;
    // Its devices are being taken away (it held them, or has just given up its last request).
    virtual void suspend() = 0;
    // All its requests are now served.
    virtual void resume() = 0;
    // A short constant text.
    virtual const char* name() const = 0;
    virtual ~AnyResourceClient() {}
};

#endif
