/*
 * Shows a title and a description in two text boxes and closes on whichever key comes first. The
 * content is held in one of two modes, an event with its prefix or a ready title and text, and
 * m_textMode decides which fields titleText() and descriptionText() read. The constructors and
 * changeEvent() fill those fields, and displayEvent() composes the texts anew and puts them into
 * the boxes that exist. init() must therefore create the boxes before it calls displayEvent().
 */
#include "app/EventInformationDialog.h"

#include "app/GenreHelper.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/eventinformationdialog", false);

const unsigned short kCarriageReturn = 13;

}  // namespace

EventInformationDialog::EventInformationDialog(UIFramework& framework, SVGContext& context, const ServiceEvent& event, const UString& prefix,
                                               const Guidance& guidance)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_event(event),
      m_description(framework, context),
      m_title(framework, context),
      m_prefix(prefix),
      m_textMode(false),
      m_guidance(guidance) {}

EventInformationDialog::EventInformationDialog(UIFramework& framework, SVGContext& context, const UString& title, const UString& text,
                                               const Guidance& guidance)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_description(framework, context),
      m_title(framework, context),
      m_titleText(title),
      m_bodyText(text),
      m_textMode(true),
      m_guidance(guidance) {}

EventInformationDialog::~EventInformationDialog() {
    // The dialog may already have been destroyed, so the test keeps that from happening twice. It
    // has to run here, while both text boxes are still alive.
    if (isCreated()) destroy();
}

bool EventInformationDialog::create() { return SVGWidgetDialog::create(); }

void EventInformationDialog::init() {
    SVGWidgetDialog::init();
    // Read, never chosen: both texts are drawn in the plain state.
    m_title.setFocus(false);
    m_description.setFocus(false);
    m_description.setElipses(true);
    // The description reads from its first line down.
    m_description.setTextAlignment(SVGSurface::TOP_LEFT);
    if (!m_title.isCreated()) SVGWidgetDialog::create(m_title, UString("dialogTitle"), UString(), 1);
    if (!m_description.isCreated()) SVGWidgetDialog::create(m_description, UString("eventDescription"), UString(), DESCRIPTION_LINES);
    // Content stored before the boxes existed, by a constructor or an early changeEvent(), reaches
    // them here.
    displayEvent();
}

void EventInformationDialog::destroy() {
    for (SVGTextBox* box : {&m_title, &m_description}) {
        if (box->isCreated()) box->destroy();
    }
    SVGWidgetDialog::destroy();
}

bool EventInformationDialog::handleMessage(const UIAnyMessage& message) {
    // Key presses stop here and do not reach the base class, so none of its key handling applies
    // to this dialog.
    if (message.type() == UIKeyPressMessage::MessageType) return onExit(int(static_cast<const UIKeyPressMessage&>(message).key()));
    return SVGWidgetDialog::handleMessage(message);
}

bool EventInformationDialog::onExit(int key) {
    trace_output(&s_tracer, 3, 1, 0, trace_string("closed by key %d\n", key));
    endDialog(key);
    return true;
}

void EventInformationDialog::changeEvent(const ServiceEvent& event, const UString& prefix, const Guidance& guidance) {
    m_prefix = prefix;
    m_event = event;
    m_guidance = guidance;
    m_textMode = false;
    displayEvent();
}

void EventInformationDialog::changeEvent(const UString& title, const UString& text, const Guidance& guidance) {
    m_titleText = title;
    m_bodyText = text;
    m_guidance = guidance;
    m_textMode = true;
    displayEvent();
}

UString EventInformationDialog::lookup(int id) {
    UString text;
    if (m_framework.resourceManager() != nullptr) m_framework.resourceManager()->lookupString(id, text);
    return text;
}

// Counts carriage returns and cuts at the second, which is itself dropped. In "A\rB\rC" they stand
// at 1 and 3, so left(3) keeps "A\rB" and "..." follows. With fewer than two the text comes back
// whole.
UString EventInformationDialog::firstParagraphs(const UString& description) {
    unsigned length = description.length();
    int returns = 0;
    for (unsigned i = 0; i < length; ++i) {
        if (description.charAt(i) != kCarriageReturn) continue;
        if (++returns == 2) return description.left(i) + "...";
    }
    return description;
}

UString EventInformationDialog::titleText() {
    if (m_textMode) return m_titleText;
    if (m_event.valid()) return m_prefix + " " + m_event.name();
    return m_prefix + " " + lookup(NO_INFORMATION_STRING);
}

UString EventInformationDialog::descriptionText() {
    UString guidance;
    // Guidance needs both a kind and a non-empty text. It opens with a carriage return to start
    // its own line, and is added after firstParagraphs() has run, so the cut cannot remove it.
    if (m_guidance.kind() != 0 && m_guidance.text()[0] != 0) guidance = UString("\r") + lookup(GUIDANCE_STRING) + ": " + UString(m_guidance.text());
    if (m_textMode) return m_bodyText + guidance;
    // An invalid event shows the no-information string alone, without genre or guidance.
    if (!m_event.valid()) return lookup(NO_INFORMATION_STRING);
    GenreHelper genres(m_framework, m_context);
    return UString("(") + genres.genreToVerboseString(m_event.genre(0)) + ") " + firstParagraphs(m_event.description()) + guidance;
}

void EventInformationDialog::displayEvent() {
    if (m_title.isCreated()) m_title.setText(titleText());
    if (m_description.isCreated()) m_description.setText(descriptionText());
    trace_output(&s_tracer, 3, 1, 0, trace_string("shows \"%s\"\n", titleText().charArray()));
}
