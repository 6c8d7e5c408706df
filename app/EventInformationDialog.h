// EventInformationDialog: the details of one programme (layout 75 "DialogEventInformation.svg"):
// a one-line title and up to four lines of description with the genre and, when there is one,
// the guidance text. In event mode the title is the opener's prefix ("Now:", "Next:") and the
// event's name, and the description "(genre) text", cut after its first paragraph with "...";
// in text mode a given title and text are shown as they are. changeEvent replaces the content in
// place while the dialog stays open. Any key closes it and the key id is the modal result, so the
// opener can act on it. UI thread only.
#ifndef APP_EVENTINFORMATIONDIALOG_H
#define APP_EVENTINFORMATIONDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "slx/guide/ServiceEvent.h"
#include "slx/tables/Guidance.h"
#include "svg_widgets_src/SVGTextBox.h"

class EventInformationDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 75, GUIDANCE_STRING = 65, NO_INFORMATION_STRING = 584, DESCRIPTION_LINES = 4 };

    // Event mode: the event, the prefix put before its name and its guidance.
    EventInformationDialog(UIFramework& framework, SVGContext& context, const ServiceEvent& event, const UString& prefix, const Guidance& guidance);
    // Text mode: a title and a text of the opener's (a recording's) and their guidance.
    EventInformationDialog(UIFramework& framework, SVGContext& context, const UString& title, const UString& text, const Guidance& guidance);
    ~EventInformationDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    void changeEvent(const ServiceEvent& event, const UString& prefix, const Guidance& guidance);
    void changeEvent(const UString& title, const UString& text, const Guidance& guidance);

    // The texts the two boxes show for the content (also before the boxes exist).
    UString titleText();
    UString descriptionText();
    SVGTextBox& titleBox() { return m_title; }
    SVGTextBox& descriptionBox() { return m_description; }
    bool isTextMode() const { return m_textMode; }

    // An event's description up to its second carriage return, "..." in its place.
    static UString firstParagraphs(const UString& description);

private:
    void displayEvent();
    bool onExit(int key);
    UString lookup(int id);

    ServiceEvent m_event;
    SVGTextBox m_description;
    SVGTextBox m_title;
    UString m_prefix;
    UString m_titleText;
    UString m_bodyText;
    bool m_textMode;
    Guidance m_guidance;
};

#endif
