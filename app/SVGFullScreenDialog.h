// SVGFullScreenDialog: the base of the full-screen menus: a title, a clock, a video preview and a
// help bar, each made when the layout names its rectangle ("dialogTitle", "clockTextBox",
// "videoPreviewWindow", "helpBar"), and the keys every menu shares:
//   "epg", "mheg_epg", "timers", "playlist", "power": leave, the key passed on to what runs next;
//   "menu", "exit": leave, then the key passed on; "previous": leave (wasLeftByPrevious() then
//   tells the screen that opened the dialog to go back to where it came from);
//   "info": the help bar's extended help; "volume_up", "volume_down", "mute": the preferences.
// Every way out ends the dialog with the stored result (0 until setDialogResult). The dialog owns
// its components. UI thread only.
#ifndef APP_SVGFULLSCREENDIALOG_H
#define APP_SVGFULLSCREENDIALOG_H

#include "app/SVGWidgetDialog.h"

class DateTimeBox;
class SVGHelpBar;
class SVGVideoPreview;
class UIKeyPressMessage;
class UserPreferences;

class SVGFullScreenDialog : public SVGWidgetDialog {
public:
    enum : int { TITLE_LAYOUT = 199, CLOCK_ALIGNMENT = 6 };

    SVGFullScreenDialog(UIFramework& framework, SVGContext& context, int layoutIndex, UserPreferences& preferences);
    ~SVGFullScreenDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    // SVGDialog::init(), then createComponents().
    void init() override;
    // Makes (or, already made, moves) title, clock, video preview and help bar.
    void createComponents() override;
    // The result of the last move, or 0.
    int createComponentsResult() const { return m_componentsResult; }

    virtual bool onInfoKey(const UIKeyPressMessage& key);
    virtual bool exitAndRelayKeypress(const UIKeyPressMessage& key);
    // Derived dialogs make their widgets active or inactive around the extended help.
    virtual void setWidgetActiveState(bool) {}

    void exit();
    void setDialogResult(int result) { m_dialogResult = result; }
    int getDialogResult() const { return m_dialogResult; }
    // Whether the last run ended with "previous": one level back, not out of the menus.
    bool wasLeftByPrevious() const { return m_leftByPrevious; }
    UserPreferences& getPreferences() { return m_preferences; }
    SVGTextBox* getTitle() const { return m_title; }
    DateTimeBox* getClock() const { return m_clock; }
    SVGHelpBar* getHelpBar() const { return m_helpBar; }
    SVGVideoPreview* getVideoPreview() const { return m_videoPreview; }
    void setTitle(int textId);
    void setTitle(const UString& text);
    bool entryIncludesAc3Audio(int) const { return false; }

    // Handlers for derived dialogs' key tables; each reports the key handled.
    bool onPrevKey(const UIKeyPressMessage& key);
    bool onMute(const UIKeyPressMessage& key);
    bool onVolumeChanged(const UIKeyPressMessage& key);
    bool ignoreMessage(const UIAnyMessage&) { return true; }
    bool onExitKey(const UIKeyPressMessage& key);

private:
    void deleteComponents();
    // A rectangle of the layout (dialog coordinates) on the screen.
    IVRARect onScreenRect(const IVRARect& rect);

    int m_dialogResult = 0;
    bool m_leftByPrevious = false;
    UserPreferences& m_preferences;
    SVGTextBox* m_title = nullptr;
    DateTimeBox* m_clock = nullptr;
    SVGVideoPreview* m_videoPreview = nullptr;
    SVGHelpBar* m_helpBar = nullptr;
    int m_componentsResult = 0;
};

#endif
