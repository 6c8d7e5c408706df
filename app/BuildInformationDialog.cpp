/*
 * Builds one line of version text from the control interface and shows it in a fixed-width prompt
 * with an OK message.
 */
#include "app/BuildInformationDialog.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRASoftwareVersionInfo.h"

#include <string>

// informationText() is static, so it can run before the base class is constructed. The text is
// read once, at construction.
BuildInformationDialog::BuildInformationDialog(UIFramework& framework, SVGContext& context, IVRAControlInterface& api)
    : AutoMessagePrompt(framework, context, informationText(api), OK_MESSAGE, nullptr) {
    setWidth(WIDTH);
}

UString BuildInformationDialog::informationText(IVRAControlInterface& api) {
    IVRASoftwareVersionInfo info;
    if (!api.getSoftwareVersionInfo(info)) return UString("Build information unavailable");
    std::string text = "Version " + std::to_string(info.softwareVersion) + "." + std::to_string(info.minorVersion);
    // An empty field drops its label too: version 3, minor 7 with neither field gives just
    // "Version 3.7".
    if (info.buildId.length() > 0) text += std::string("  Build ") + info.buildId.charArray();
    if (info.revision.length() > 0) text += std::string("  Revision ") + info.revision.charArray();
    return UString(text.c_str());
}
