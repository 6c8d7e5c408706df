// STBEventOptionsDialog: the guide's options for one event in a receiver without recording:
// " Select Channel " (tunes to the event's service, asking the PIN first when the service is
// locked, then closes the guide and shows the channel banner whether or not the PIN was given),
// "HD Alternatives..." (only when the event has HD simulcasts: opens their list) and
// "Exit". The guide makes it with itself as the parent, runs it with doMenu and deletes it.
// The event, the view and the parent are not owned. UI thread only.
#ifndef APP_STBEVENTOPTIONSDIALOG_H
#define APP_STBEVENTOPTIONSDIALOG_H

#include "app/OptionsListDialog.h"

class AnyTunerManager;
class AuthorisationMethod;
class FilterServiceListView;
class ServiceEvent;

class STBEventOptionsDialog : public OptionsListDialog {
public:
    enum : int { SELECT_CHANNEL = 0, HD_ALTERNATIVES = 1, EXIT = 2 };
    enum : int { SELECT_CHANNEL_STRING = 807, HD_ALTERNATIVES_STRING = 462, EXIT_STRING = 605, NO_HD_STRING = 770 };

    STBEventOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, int serviceIndex, const ServiceEvent* event,
                          FilterServiceListView* view, SVGDialog* parent);
    ~STBEventOptionsDialog() override;

    void init() override;
    void handleResult(unsigned int result) override;

    bool eventHasHDAlternatives() const;
    void viewChannel();
    void viewHDAlternatives(const ServiceEvent* event);
    void exitShowBanner();

protected:
    // Who selects the channel and who authorises a locked one: the application's tuner manager
    // and its PIN entry.
    virtual AnyTunerManager* tuners();
    virtual AuthorisationMethod* pinEntry();

private:
    DemoApp& app() const { return *application(); }

    int m_serviceIndex;
    const ServiceEvent* m_event;
    FilterServiceListView* m_view;
    SVGDialog* m_parent;
};

#endif
