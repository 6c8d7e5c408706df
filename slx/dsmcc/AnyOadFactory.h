// AnyOadFactory: makes the software-update helpers of each DSM-CC session: the SSU part-image
// open strategy over the session's transport stream and carousel, the UK OAD detector over the
// session's notifier, and the software update monitor over both. The engine owns the factory;
// the session owns what it makes.
#ifndef SLX_DSMCC_ANYOADFACTORY_H
#define SLX_DSMCC_ANYOADFACTORY_H

class AnyDiruSoftwareUpdateNotifier;
class AnySoftwareUpdateMonitor;
class AnySsuPartImageOpenStrategy;
class AnyUkOadDetector;
class Carousel;
class DsmccTransportStream;

class AnyOadFactory {
public:
    virtual AnySsuPartImageOpenStrategy* createSsuOpenStrategy(DsmccTransportStream& stream, Carousel& carousel) = 0;
    virtual AnyUkOadDetector* createUkOadDetector(AnyDiruSoftwareUpdateNotifier& notifier) = 0;
    virtual AnySoftwareUpdateMonitor* createSoftwareUpdateMonitor(AnyUkOadDetector& detector,
                                                                  AnyDiruSoftwareUpdateNotifier& notifier,
                                                                  DsmccTransportStream& stream) = 0;
    virtual void terminate() = 0;
    virtual ~AnyOadFactory() {}
};

#endif
