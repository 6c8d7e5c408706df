// AppTuner: the application tuner of the receiver: the views of Tuner over the application's
// service list, with the tuner manager that answers for the restricted view.
#ifndef APP_SERVICELISTVIEWS_APPTUNER_H
#define APP_SERVICELISTVIEWS_APPTUNER_H

#include "app/servicelistviews/Tuner.h"

class AppTuner : public Tuner {
public:
    AppTuner(AnyTunerManager& tuners, DemoServiceList& list, AnyTunerViewPreferences& preferences) : Tuner(tuners, list, preferences) {}
};

#endif
