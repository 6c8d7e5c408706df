// ServiceEventButton: one event (or one reminder) of a guide timeline row, drawn as a button as wide
// as the event lasts. Its style tells whether the event matches the highlighted genre (layouts
// 219-222), has an HD simulcast (223-226, never over the genre style) or neither (240-243). The
// elapsed part of a running or past event is marked on the button: a left cap "gTimeL", a band
// "gTimeM" up to the current time and, once the whole event lies in the past, a right cap "gTimeR"
// (masks "mTimeL", "mTimeM", "mTimeR" of the state's layout). UI thread only.
#ifndef APP_SCHEDULETIMELINE_SERVICEEVENTBUTTON_H
#define APP_SCHEDULETIMELINE_SERVICEEVENTBUTTON_H

#include "slx/core/GenreCode.h"
#include "svg_widgets_src/SVGButton.h"

class AnyTimelineScheduleSource;
class IVRAReminder;
class ServiceEvent;

class ServiceEventButton : public SVGButton {
public:
    enum : int {
        NORMAL_FA = 240, NORMAL_FI = 241, NORMAL_UFA = 242, NORMAL_UFI = 243,
        GENRE_FA = 219, GENRE_FI = 220, GENRE_UFA = 221, GENRE_UFI = 222,
        HD_FA = 223, HD_FI = 224, HD_UFA = 225, HD_UFI = 226
    };

    // The elapsed-time mark as last drawn, in button pixels: the left cap ends at leftCapEnd, the
    // band runs from there to bandEnd; rightCap tells whether the right cap was drawn.
    struct TimeMark {
        bool shown = false;
        int x = 0;
        int leftCapEnd = 0;
        int bandEnd = 0;
        bool rightCap = false;
    };

    ServiceEventButton(UIFramework& framework, SVGContext& context);
    ~ServiceEventButton() override;

    void create(int id, const IVRARect& rect, UIWindow* parent);
    void associateServiceEvent(int serviceHandle, const ServiceEvent* event);
    void associateReminder(int serviceHandle, const IVRAReminder* reminder);
    const ServiceEvent* getEvent() const { return m_event; }
    const IVRAReminder* getReminder() const { return m_reminder; }
    int serviceHandle() const { return m_serviceHandle; }
    bool isEventValid() const;

    void applyStyle(int fa, int fi, int ufa, int ufi);
    void applyNormalStyle();
    void applyGenreIndication();
    void applyHDAlternativesIndication();
    void removeGenreIndication() { applyNormalStyle(); }
    void removeHDAlternativesIndication();
    bool isGenreStyled() const { return m_genreStyled; }
    bool isHDStyled() const { return m_hdStyled; }

    void indicateGenre(GenreCode genre);
    // The source answers the HD simulcast question; null removes the mark.
    void indicateHDAlternatives(bool on, AnyTimelineScheduleSource* source);

    void setFocus(bool focus) override;
    void renderBackground() override;
    // Marks the time up to the screen column x (left of the button: no mark).
    void indicateTimeAt(int x);
    const TimeMark& timeMark() const { return m_mark; }

private:
    void clearTimeIndication();
    void drawTimeIndication();

    const ServiceEvent* m_event = nullptr;
    bool m_reminderBound = false;
    const IVRAReminder* m_reminder = nullptr;
    bool m_hdStyled = false;
    bool m_genreStyled = false;
    int m_serviceHandle = 0;
    TimeMark m_mark;
};

#endif
