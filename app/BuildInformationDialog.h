// BuildInformationDialog: the "OK" message (navigation code 55) with the running software's
// version, minor version, build identifier and source revision as the control interface reports
// them; "Build information unavailable" when it reports nothing. Run with doModal(). UI thread only.
#ifndef APP_BUILDINFORMATIONDIALOG_H
#define APP_BUILDINFORMATIONDIALOG_H

#include "app/AutoMessagePrompt.h"

class IVRAControlInterface;

class BuildInformationDialog : public AutoMessagePrompt {
public:
    enum : int { NAVIGATION_CODE = 55, WIDTH = 1000 };

    BuildInformationDialog(UIFramework& framework, SVGContext& context, IVRAControlInterface& api);

    // The line shown: "Version 3.7  Build 2026-12-16  Revision 1a2b3c".
    static UString informationText(IVRAControlInterface& api);
};

#endif
