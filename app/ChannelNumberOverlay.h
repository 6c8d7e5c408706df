// ChannelNumberOverlay: the digits of a channel number being typed over the picture (layout 78
// "DialogGoToService.svg", the look of the guide's number entry): the title "Enter channel
// number" (string 917) in "dialogTitle", the digits in "serviceNumber". It never runs modally, so
// the keys stay with the application's channel keys, which choose the service. UI thread only.
#ifndef APP_CHANNELNUMBEROVERLAY_H
#define APP_CHANNELNUMBEROVERLAY_H

#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <string>

class ChannelNumberOverlay : public SVGDialog {
public:
    enum : int { LAYOUT = 78, TITLE_STRING = 917 };

    ChannelNumberOverlay(UIFramework& framework, SVGContext& context);
    ~ChannelNumberOverlay() override;

    // Shows the digits typed so far; empty digits take the overlay away.
    void showDigits(const std::string& digits);
    void destroy() override;

private:
    SVGTextBox m_title;
    SVGTextBox m_number;
};

#endif
