// AnyScanPublisher: the registration face of the control task's scan publisher.
#ifndef SLX_ANYSCANPUBLISHER_H
#define SLX_ANYSCANPUBLISHER_H

class AnyScanListener;

class AnyScanPublisher {
public:
    virtual ~AnyScanPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyScanListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyScanListener* listener) = 0;
};

#endif
