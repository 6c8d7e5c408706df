/*
 * Keeps an MHEG slider's value, range, step and portion, draws it and turns key presses and
 * elementary actions into changes. A new slider or a clone is filled from its decoded record by
 * initialize. Step, SetSliderValue, SetSliderParameters, SetPortion and the direction keys check a
 * request against the range, then store it whole or refuse it whole. Accepted changes go through
 * changed, which redraws and queues the event. draw asks thumb for a rectangle in the slider's own
 * coordinates and scales it to the display.
 */
#include "mheg/engine/Slider.h"

#include "hal/AnySurface.h"
#include "hal/RectCommand.h"
#include "mheg/engine/Application.h"
#include "mheg/engine/Group.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegGenericValues.h"

#include <algorithm>
#include <cstdio>

namespace {

// Queued with the current value each time changed runs, also when it was the portion that changed.
constexpr int kSliderValueChanged = 33;
// Measured along the slider's axis in its own units, before scaling to the display.
constexpr int kThumbLength = 9;

// A decoded colour in the display's model, else the application's default of the kind, else the
// fallback.
zaze::ColourData colourOr(const Colour* colour, unsigned defaultKind, zaze::ColourData fallback) {
    const hal::AnyColourAPI* colours = mheg::displayResources().getColourAPI();
    if (colours == nullptr) return fallback;
    zaze::ColourData value;
    // A colour that cannot be converted falls through like an absent one, so the application's
    // default still gets its turn.
    if (colour != nullptr && GetColourIndex(*colours, *colour, value)) return value;
    Application* application = Application::CurrentApplication();
    const DefaultAttribute* attribute = application != nullptr ? application->defaultAttribute(defaultKind) : nullptr;
    // Any kind other than the slider colour is read as the highlight colour, so this serves just
    // the two kinds initialize passes.
    const Colour* byDefault = attribute == nullptr                                   ? nullptr
                              : defaultKind == DefaultAttribute::T_slider_ref_colour ? attribute->u.slider_ref_colour
                                                                                     : attribute->u.highlight_ref_colour;
    if (byDefault != nullptr && GetColourIndex(*colours, *byDefault, value)) return value;
    return fallback;
}

}  // namespace

Slider* Slider::create(SliderClass* definition, Group* group) {
    if (definition == nullptr || group == nullptr || !group->validateNewIngredient(&definition->object_identifier)) return nullptr;
    Slider* slider = numbered(new (mheg_alloc) Slider(group), &definition->object_identifier);
    if (slider != nullptr) slider->initialize(*definition);
    return slider;
}

// The copy starts from the decoded record, not from the present state: a slider whose record says
// 0 and which now stands at 7 gives a clone at 0.
Root* Slider::clone() {
    const SliderClass* definition = static_cast<const SliderClass*>(this->definition());
    if (definition == nullptr || getGroup() == nullptr) return nullptr;
    Slider* copy = numberedClone(new (mheg_alloc) Slider(getGroup()));
    if (copy != nullptr) copy->initialize(*definition);
    return copy;
}

// The record's numbers are taken as they are, without checking that value and portion lie within
// the range; thumb limits them when drawing. Without an initial value the slider starts at its
// minimum, without an initial portion at 0.
void Slider::initialize(const SliderClass& d) {
    setAttributes(d.initially_active != 0, d.shared != 0, int(d.content_hook),
                  (d.m & SliderClass::m_original_content) ? &d.original_content : nullptr);
    setOriginals(&d.original_box_size, (d.m & SliderClass::m_original_position) ? &d.original_position : nullptr);
    setEngineResponds(d.engine_resp != 0);
    m_orientation = int(d.orientation);
    m_maximum = int(d.max_value);
    m_minimum = int(d.min_value);
    m_step = int(d.step_size);
    m_style = int(d.slider_style);
    m_value = (d.m & SliderClass::m_initial_value) ? int(d.initial_value) : m_minimum;
    m_portion = (d.m & SliderClass::m_initial_portion) ? int(d.initial_portion) : 0;
    const hal::AnyColourAPI* colours = mheg::displayResources().getColourAPI();
    const zaze::ColourData white = colours != nullptr ? colours->fromDirectColour(zaze::Colour(255, 255, 255, 255)) : zaze::ColourData();
    m_sliderColour =
        colourOr((d.m & SliderClass::m_slider_ref_colour) ? &d.slider_ref_colour : nullptr, DefaultAttribute::T_slider_ref_colour, white);
    setHighlightRefColour(colourOr((d.m & SliderClass::m_highlight_ref_colour) ? &d.highlight_ref_colour : nullptr,
                                   DefaultAttribute::T_highlight_ref_colour, white));
    // Kept by address for clone, so the record must live as long as the slider.
    setDefinition(&d);
}

bool Slider::activate(bool flag) {
    if (!Visible::activate(flag)) return false;
    draw();
    return true;
}

// Interaction is ended before Visible takes the slider down, so that a stopped slider does not go
// on interacting.
bool Slider::deactivate() {
    Interactible::stopInteracting();
    return Visible::deactivate();
}

bool Slider::getInteractionStatus(ObjectReference result) const {
    return isAvailable() && Interactible::getInteractionStatus(result, callingGroup());
}

bool Slider::getHighlightStatus(ObjectReference result) const {
    return isAvailable() && Interactible::getHighlightStatus(result, callingGroup());
}

// Callers store the new state first, because both the drawing and the event read it from the
// members.
void Slider::changed() {
    draw();
    sendToEngineEventQueue(engineRef(), kSliderValueChanged, m_value);
}

// The value fits the slider: from the minimum to the maximum less the portion. Values, steps and
// portions come from the broadcast, so the sums are taken wide.
bool Slider::fits(long long value) const { return value >= m_minimum && value + m_portion <= m_maximum; }

bool Slider::stepBy(int steps) {
    const long long value = m_value + (long long)steps * m_step;
    // Refused, not limited to the end: with range 0 to 10, step 4, no portion and value 8, one
    // step up would give 12, so the value stays 8 and no event is queued.
    if (!fits(value)) return false;
    m_value = int(value);
    changed();
    return true;
}

bool Slider::Step(GenericInteger n) {
    int steps = 0;
    return isAvailable() && cvtInteger(callingGroup(), steps, n) && stepBy(steps);
}

bool Slider::SetSliderValue(GenericInteger v) {
    int value = 0;
    if (!isAvailable() || !cvtInteger(callingGroup(), value, v)) return false;
    // Accepts the minimum plus whole steps: with minimum 5 and step 3, 8 and 11 can pass but 10
    // cannot (5 % 3 is 2). Step 0 is tested first, since a remainder by 0 is undefined.
    if (!fits(value) || m_step == 0 || ((long long)value - m_minimum) % m_step != 0) return false;
    m_value = value;
    changed();
    return true;
}

// All three values are converted and checked before any is stored, so a refusal leaves the slider
// unchanged. The range must be a whole number of steps and hold the present portion: 0 to 10 takes
// step 5 but not step 4 (10 % 4 is 2).
bool Slider::SetSliderParameters(const GenericInteger& minimum, const GenericInteger& maximum, const GenericInteger& step) {
    int low = 0, high = 0, increment = 0;
    if (!isAvailable() || !cvtInteger(callingGroup(), low, minimum) || !cvtInteger(callingGroup(), high, maximum) ||
        !cvtInteger(callingGroup(), increment, step))
        return false;
    const long long range = (long long)high - low;
    if (!(low < high) || increment == 0 || range % increment != 0 || range < m_portion) return false;
    m_minimum = low;
    // The old value might lie outside the new range or between its steps; the minimum is on a
    // step, and the portion was just found to fit above it.
    m_value = low;
    m_maximum = high;
    m_step = increment;
    changed();
    return true;
}

// The value stays and the portion must fit above it: at value 7 with maximum 10, a portion from 0
// to 3 is accepted. Other styles refuse.
bool Slider::SetPortion(GenericInteger p) {
    int portion = 0;
    if (!isAvailable() || m_style != kProportional || !cvtInteger(callingGroup(), portion, p)) return false;
    if (portion < 0 || (long long)m_value + portion > m_maximum) return false;
    m_portion = portion;
    changed();
    return true;
}

bool Slider::GetSliderValue(ObjectReference result) { return isAvailable() && writeIntegerResult(callingGroup(), &result, m_value); }

// Answers for the proportional style alone, matching SetPortion; otherwise nothing is written.
bool Slider::GetPortion(ObjectReference result) {
    return isAvailable() && m_style == kProportional && writeIntegerResult(callingGroup(), &result, m_portion);
}

void Slider::doProcessUserInput(unsigned key) {
    // +1 along the orientation's direction, -1 against it; keys across it do nothing.
    static const int kSteps[4][4] = {
        // up, down, left, right
        {0, 0, 1, -1},  // left
        {0, 0, -1, 1},  // right
        {1, -1, 0, 0},  // up
        {-1, 1, 0, 0},  // down
    };
    if (key >= 1 && key <= 4) {
        // The orientation comes unchecked from the decoded record, so it is tested before it
        // indexes the table.
        if (m_orientation >= 1 && m_orientation <= 4) {
            // For example, orientation 2 (right) with key 3 (left) reads kSteps[1][2], which is
            // -1: one step down. At the end of the range stepBy refuses and the key has no effect.
            int steps = kSteps[m_orientation - 1][key - 1];
            if (steps != 0) stepBy(steps);
        }
        return;
    }
    // These two keys end the interaction; the value is not changed here.
    if (key == 15 || key == 16) {
        GenericBoolean off;
        off.t = GenericBoolean::T_boolean;
        off.u.boolean = 0;
        Interactible::setInteractionStatus(off, *this);
    }
}

// A normal slider has a thumb of fixed length travelling over what remains: length 109, range 0 to
// 100 and value 50 give 50 to 59. A proportional one spans value to value plus portion: length
// 100, range 0 to 10, value 2 and portion 3 give 20 to 50. Any other style fills from the starting
// edge to that same end.
URect Slider::thumb(int width, int height) const {
    // A maximum below the minimum is taken as no range; a value or portion outside it as its end.
    const long long range = std::max(0LL, (long long)m_maximum - m_minimum);
    const long long e = std::min(range, std::max(0LL, (long long)m_value - m_minimum));
    const long long end = std::min(range, e + std::max(0, m_portion));
    const bool across = m_orientation == kLeft || m_orientation == kRight;
    const int length = across ? width : height;
    int from = 0, to = length;
    if (m_style == kNormal) {
        // A slider no longer than the thumb leaves no room to travel, so its whole length is
        // filled.
        if (length > kThumbLength) {
            const int f = Remap(length - kThumbLength, e, range);
            from = f;
            to = f + kThumbLength;
        }
    } else {
        // With an empty range there is nothing to scale by, so the whole length is filled.
        to = range == 0 ? length : Remap(end, length, range);
        if (m_style == kProportional) from = range == 0 ? 0 : Remap(e, length, range);
    }
    // The value grows to the right and down from the near edge, to the left and up from the far.
    if (m_orientation == kLeft || m_orientation == kUp) {
        // Mirrors the span: 20 to 50 in a length of 100 becomes 50 to 80. Each new edge needs the
        // opposite old one, so both are worked out before either is stored.
        const int flippedFrom = length - to, flippedTo = length - from;
        from = flippedFrom;
        to = flippedTo;
    }
    return across ? URect(UPoint(from, 0), UPoint(to, height)) : URect(UPoint(0, from), UPoint(width, to));
}

void Slider::draw() {
    // Without a surface there is nothing to paint, yet changed can still call this and go on to
    // queue its event.
    if (m_surface == nullptr) return;
    MHEGDisplayResources& display = mheg::displayResources();
    m_surface->clear();
    // The highlight colour needs both conditions: a slider whose engine response is off keeps its
    // own colour even when highlighted.
    const zaze::ColourData colour = engineResponds() && highlightStatus() ? highlightRefColour() : m_sliderColour;
    hal::Pen pen(colour, colour, 1, true, 1);
    URect box = thumb(m_width, m_height);
    auto sx = [&](int edge) { return display.scaleWidth(m_x, edge); };
    auto sy = [&](int edge) { return display.scaleHeight(m_y, edge); };
    hal::RectCommand::drawRect(*m_surface, pen, URect(UPoint(sx(box.left), sy(box.top)), UPoint(sx(box.right), sy(box.bottom))));
}

std::string Slider::colours() const {
    // The fixed text, eight hex digits and three ints of at most 11 characters come to 63, so the
    // line fits the buffer.
    char line[96];
    std::snprintf(line, sizeof line, "slider %08x value %d range %d-%d", m_sliderColour.value(), m_value, m_minimum, m_maximum);
    return line;
}
