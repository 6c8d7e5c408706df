#include "app/CustomUIFactory.h"

#include "app/DemoApp.h"
#include "app/freeviewplayback/FreeviewPlaybackUIApp.h"
#include "profile/ProfileAccessors.h"

// With the recording profile the application is the profile's, which drives its booking system.
SolvaneUser* CustomUIFactory::createUIApp() {
    if (Profile_IsPVRFeaturesEnabled() == 1) return new FreeviewPlayback::UIApp;
    return new DemoApp;
}

void createUIFactory() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new CustomUIFactory);
}
