// Slider (class code 32): an interactible visible showing an integer value between a minimum and
// a maximum as a thumb or a bar in the slider reference colour (the highlight colour while
// highlighted); the arrows of its orientation step it while it interacts, select and cancel end
// the interaction, and every change queues SliderValueChanged (33). Engine thread only.
#ifndef MHEG_ENGINE_SLIDER_H
#define MHEG_ENGINE_SLIDER_H

#include "mheg/engine/Interactible.h"
#include "mheg/engine/Visible.h"
#include "utilities/URect.h"

class Slider : public Visible, public Interactible {
public:
    enum Orientation { kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };
    enum Style { kNormal = 1, kThermometer = 2, kProportional = 3 };

    static Slider* create(SliderClass* definition, Group* group);
    Root* clone() override;
    const char* className() const override { return "Slider"; }
    std::string colours() const override;

    bool activate(bool flag) override;
    bool deactivate() override;
    bool IsEventValid(EventType_Root event) const override { return event >= 1 && event <= 5; }
    void draw() override;
    void doProcessUserInput(unsigned key) override;

    bool Step(GenericInteger n) override;
    bool SetSliderValue(GenericInteger value) override;
    bool SetSliderParameters(const GenericInteger& minimum, const GenericInteger& maximum, const GenericInteger& step) override;
    bool SetPortion(GenericInteger portion) override;
    bool GetSliderValue(ObjectReference result) override;
    bool GetPortion(ObjectReference result) override;
    bool setInteractionStatus(GenericBoolean value) override { return isAvailable() && Interactible::setInteractionStatus(value, *this); }
    bool getInteractionStatus(ObjectReference result) const override;
    bool setHighlightStatus(GenericBoolean value) override { return isAvailable() && Interactible::setHighlightStatus(value, *this); }
    bool getHighlightStatus(ObjectReference result) const override;

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int portion() const { return m_portion; }
    // The thumb's or bar's rectangle in the slider's own box of the size.
    URect thumb(int width, int height) const;
    // value * part / range, for a part from 0 to the range (a range up to 2^32 - 1: the distance
    // from the minimum to the maximum).
    static int Remap(long long value, long long part, long long range) { return range <= 0 ? 0 : int(value * part / range); }

private:
    explicit Slider(Group* group) : Visible(kSlider, group) {}
    void initialize(const SliderClass& definition);
    bool fits(long long value) const;
    bool stepBy(int steps);
    void changed();

    int m_orientation = kLeft, m_style = kNormal;
    int m_maximum = 2, m_minimum = 1, m_step = 1;
    int m_value = 1, m_portion = 0;
    zaze::ColourData m_sliderColour;
};

#endif
