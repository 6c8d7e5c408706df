// SystemReinitialisePrompt: navigation code 20, "clear and reboot for first-time installation".
// A "Yes"/"No" question; only "Yes" reinitialises the system. Because the answer wipes the
// channels and settings, "No" has the focus first. UI thread only.
#ifndef APP_SYSTEMREINITIALISEPROMPT_H
#define APP_SYSTEMREINITIALISEPROMPT_H

class AnySystemReinitialiser;
class SVGContext;
class UIFramework;
class UString;

class SystemReinitialisePrompt {
public:
    enum : int { NAVIGATION_CODE = 20 };
    static const char* const QUESTION;

    // Asks; true when the viewer chose "Yes" and the system was reinitialised.
    static bool run(UIFramework& framework, SVGContext& context, AnySystemReinitialiser& system);
};

#endif
