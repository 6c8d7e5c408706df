// AnyDvrHelper: what the menus ask the application's recording helper. A receiver without
// recording has none (DemoApp::dvrHelper() is null), and then no service has a timer.
#ifndef APP_ANYDVRHELPER_H
#define APP_ANYDVRHELPER_H

class AnyDvrHelper {
public:
    virtual ~AnyDvrHelper() {}
    // Whether a recording timer is set for the service (a service-list index).
    virtual bool isRecordingScheduledForService(int service) = 0;
};

#endif
