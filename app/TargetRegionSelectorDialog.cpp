/*
 * Narrows a region down through four linked choosers, where each list depends on the choices above
 * it. populateCountries() starts a cascade in which each level fills its own chooser and then
 * calls the next, and a left or right key restarts it one row below the chooser that changed.
 * Labels and choosers sit in two separate groups that are sent the same keys, so that they move
 * together; the chooser group is the one asked for the focused row. Only exitWithSelection()
 * writes the result and the preference.
 */
#include "app/TargetRegionSelectorDialog.h"

#include "app/AppKeys.h"
#include "app/LanguageHelper.h"
#include "app/UserPreferences.h"
#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <vector>

namespace {

QuoltTracer s_tracer("app/TargetRegionSelectorDialog", false);

// Indexed by row number in init(), so the entries of this table and the two below must stay in the
// order of the Row enum.
const char* const kRegionLabelNames[TargetRegionSelectorDialog::ROWS] = {"countryOptionText", "primaryRegionOptionText", "secondaryRegionOptionText",
                                                                          "tertiaryRegionOptionText"};
const char* const kRegionBoxNames[TargetRegionSelectorDialog::ROWS] = {"countryOptionButton", "primaryRegionOptionButton",
                                                                        "secondaryRegionOptionButton", "tertiaryRegionOptionButton"};
const int kRegionLabelStrings[TargetRegionSelectorDialog::ROWS] = {899, 165, 268, 1011};

// The code of a region at one level (1 primary, 2 secondary, 3 tertiary).
int regionCodeAt(const TargetRegion& region, int level) {
    // The default branch answers for level 3, so callers must pass only 1 to 3.
    switch (level) {
    case 1:
        return region.primaryRegionCode();
    case 2:
        return region.secondaryRegionCode();
    default:
        return region.tertiaryRegionCode();
    }
}

// Keeps the order of first appearance: codes 5, 2, 5 give the list 5, 2.
void appendDistinct(std::vector<int>& codes, int code) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

}  // namespace

// The offered regions and the result are held by reference, so both must outlive the dialog. The
// stored preference is used only if it equals an offered region.
TargetRegionSelectorDialog::TargetRegionSelectorDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                                       ArrayOfTargetRegion const& regions, TargetRegion& result)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_preferences(preferences),
      m_regions(regions),
      m_result(result),
      m_title(framework, context),
      m_message1(framework, context),
      m_message2(framework, context),
      m_labels{SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context), SVGTextBox(framework, context)},
      m_boxes{SVGSelectionBox(framework, context), SVGSelectionBox(framework, context), SVGSelectionBox(framework, context),
              SVGSelectionBox(framework, context)},
      m_ok(framework, context),
      m_labelGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP),
      m_boxGroup(framework, ZAZ_KEY_DOWN, ZAZ_KEY_UP) {
    const TargetRegion* stored = preferences.getTargetRegionPreference();
    if (stored != nullptr) {
        for (const TargetRegion& offered : regions) {
            if (offered == *stored) {
                // An own copy, so the preselection does not depend on the preferences object after
                // this point.
                m_preselected.reset(new TargetRegion(*stored));
                break;
            }
        }
    }
}

bool TargetRegionSelectorDialog::askViewer(UIFramework& framework, SVGContext& context, UserPreferences& preferences,
                                           ArrayOfTargetRegion const& regions, TargetRegion& region) {
    TargetRegionSelectorDialog dialog(framework, context, preferences, regions, region);
    // A choice ends with 1 and leaving ends with -1, so both give true. The region is written only
    // for a choice, and the return value alone does not tell the two apart.
    return dialog.doModal() != 0;
}

TargetRegionSelectorDialog::~TargetRegionSelectorDialog() {
    // Repeats the detaching of destroy(), for a dialog that goes away without that call. The
    // attached widgets are members of this object.
    m_labelGroup.detachAllChildTargets();
    m_boxGroup.detachAllChildTargets();
}

void TargetRegionSelectorDialog::init() {
    SVGWidgetDialog::init();
    m_title.setFocus(false);
    create(m_title, UString("dialogTitle"), TITLE_STRING, 1);
    for (SVGTextBox* message : {&m_message1, &m_message2}) {
        message->setFocus(false);
        message->setTextAlignment(SVGSurface::TOP_CENTRE);
    }
    create(m_message1, UString("message1Text"), MESSAGE1_STRING, 1);
    create(m_message2, UString("message2Text"), MESSAGE2_STRING, 1);
    m_message1.setWrapText(true);
    m_message2.setWrapText(true);
    for (int row = 0; row < ROWS; ++row) {
        m_labels[row].setFocus(false);
        // Up and down move the focus between rows, so the labels get no scroll keys of their own.
        m_labels[row].setScrollUpKey(NO_KEY);
        m_labels[row].setScrollDownKey(NO_KEY);
        create(m_labels[row], UString(kRegionLabelNames[row]), kRegionLabelStrings[row], 1);
        // Ids run one above the row index: rows 0 to 3 have ids 1 to 4, and the button follows
        // with 5.
        m_labels[row].setId(row + 1);
        SVGSelectionBox& box = m_boxes[row];
        box.setSVGName(SVGWindow::ACTIVE_FOCUSED, BOX_FA_LAYOUT);
        box.setSVGName(SVGWindow::ACTIVE_UNFOCUSED, BOX_UFA_LAYOUT);
        box.setSVGName(SVGWindow::INACTIVE_FOCUSED, BOX_FI_LAYOUT);
        box.setSVGName(SVGWindow::INACTIVE_UNFOCUSED, BOX_UFI_LAYOUT);
        box.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
        const RectangleDescription* place = getDescription(UString(kRegionBoxNames[row]));
        // A layout without this place leaves the chooser uncreated, which is why destroy() tests
        // isCreated() on each widget.
        if (place != nullptr) box.create(row + 1, LEFT_ARROW_IMAGE, RIGHT_ARROW_IMAGE, UString(""), place->rect, this);
    }
    m_ok.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
    const RectangleDescription* okPlace = getDescription(UString("okButton"));
    if (okPlace != nullptr) m_ok.create(OK_BUTTON_ID, OK_STRING, okPlace->rect, this);
    // The order of attachment gives the index in the group, and focusedRow() returns that index as
    // a Row. Choosers must therefore be attached as 0 to 3 and the button last, as 4.
    for (int row = 0; row < ROWS; ++row) {
        m_labelGroup.attachChildTarget(m_labels[row]);
        m_boxGroup.attachChildTarget(m_boxes[row]);
    }
    // The button belongs to both groups so that each has five members. With four labels against
    // five choosers, the two selections would drift apart on wrapping.
    m_labelGroup.attachChildTarget(m_ok);
    m_boxGroup.attachChildTarget(m_ok);
    // Needs the choosers created above, since it fills all four of them in one cascade.
    populateCountries();
    m_labelGroup.setSelectedChildTarget(COUNTRY_ROW);
    m_boxGroup.setSelectedChildTarget(COUNTRY_ROW);
    m_labelGroup.setFocus(true);
    m_boxGroup.setFocus(true);
    if (m_preselected != nullptr) {
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("opened with %u regions, preselected depth %u country %d primary %d\n", unsigned(m_regions.size()),
                                  unsigned(m_preselected->regionDepth()), int(m_preselected->countryCode()), int(m_preselected->primaryRegionCode())));
    } else {
        trace_output(&s_tracer, 3, 1, 0, trace_string("opened with %u regions, none preselected\n", unsigned(m_regions.size())));
    }
}

void TargetRegionSelectorDialog::destroy() {
    // The groups let go of the widgets before these are destroyed.
    m_labelGroup.detachAllChildTargets();
    m_boxGroup.detachAllChildTargets();
    if (m_ok.isCreated()) m_ok.destroy();
    for (int row = 0; row < ROWS; ++row) {
        if (m_boxes[row].isCreated()) m_boxes[row].destroy();
        if (m_labels[row].isCreated()) m_labels[row].destroy();
    }
    for (SVGTextBox* box : {&m_title, &m_message1, &m_message2}) {
        if (box->isCreated()) box->destroy();
    }
    SVGWidgetDialog::destroy();
}

void TargetRegionSelectorDialog::populateCountries() {
    SVGSelectionBox& box = m_boxes[COUNTRY_ROW];
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // The receiver's current country is the first guess, and a preselected region's country
    // replaces it below when it is on offer.
    CountryCode wanted = control != nullptr ? control->getCountry() : CountryCode(0);
    std::vector<int> countries;
    for (const TargetRegion& region : m_regions) appendDistinct(countries, int(region.countryCode()));
    if (m_preselected != nullptr && std::find(countries.begin(), countries.end(), int(m_preselected->countryCode())) != countries.end())
        wanted = m_preselected->countryCode();
    LanguageHelper names(m_framework, m_preferences);
    box.clear();
    for (int country : countries) box.appendItem(country, names.countryCodeToVerboseString(CountryCode(country)));
    // A country that is not found gives an index equal to the size: with three countries the index
    // is 3, which fails the test below and selects entry 0.
    int index = int(std::find(countries.begin(), countries.end(), int(wanted)) - countries.begin());
    box.setSelectedItem(index < int(countries.size()) ? index : 0);
    // Comes after the selection, because the lower levels read the selected country from the box.
    populatePrimaryRegions();
}

void TargetRegionSelectorDialog::populatePrimaryRegions() {
    // This row has to be settled first, as the secondary list is filtered by the primary code
    // selected here.
    populateRegionLevel(PRIMARY_ROW);
    populateSecondaryRegions();
}

void TargetRegionSelectorDialog::populateSecondaryRegions() {
    populateRegionLevel(SECONDARY_ROW);
    populateTertiaryRegions();
}

void TargetRegionSelectorDialog::populateTertiaryRegions() { populateRegionLevel(TERTIARY_ROW); }

// Collects the distinct codes at this level under the choices above, looks up a name for each, and
// selects either the preselected code or "Any". It changes only its own chooser; refilling the
// rows below is left to the callers.
void TargetRegionSelectorDialog::populateRegionLevel(int level) {
    SVGSelectionBox& box = m_boxes[level];
    box.clear();
    // Added first, so index 0 is "Any" on each region row.
    box.appendItem(ANY_ITEM, ANY_STRING);
    int wanted = ANY_ITEM;
    std::vector<int> codes;
    // Only the values above the given level are used further down. The boxes at or below it are
    // just cleared or still hold entries from before the change.
    int country = m_boxes[COUNTRY_ROW].getSelectedItemId();
    int primary = m_boxes[PRIMARY_ROW].getSelectedItemId();
    int secondary = m_boxes[SECONDARY_ROW].getSelectedItemId();
    // Looking one row up is enough: with primary at "Any" the secondary chooser is left with "Any"
    // alone, which in turn empties the tertiary one.
    bool aboveIsAny = (level == SECONDARY_ROW && primary == ANY_ITEM) || (level == TERTIARY_ROW && secondary == ANY_ITEM);
    if (!aboveIsAny) {
        for (const TargetRegion& region : m_regions) {
            // A region of depth 1 names no secondary region, so it adds nothing when level 2 is
            // filled.
            if (int(region.regionDepth()) < level || int(region.countryCode()) != country) continue;
            // With offered primary/secondary pairs 1/2, 1/3 and 4/5 and primary 1 chosen, the
            // secondary list becomes 2, 3.
            if (level >= SECONDARY_ROW && region.primaryRegionCode() != primary) continue;
            if (level == TERTIARY_ROW && region.secondaryRegionCode() != secondary) continue;
            appendDistinct(codes, regionCodeAt(region, level));
        }
        // The preselection is tried on every refill, not just at the start, so a viewer who
        // wanders off and returns to that branch finds it selected again.
        if (m_preselected != nullptr && std::find(codes.begin(), codes.end(), regionCodeAt(*m_preselected, level)) != codes.end())
            wanted = regionCodeAt(*m_preselected, level);
    }
    LanguageCode language = m_preferences.getTextLanguage();
    for (int code : codes) {
        // Carries the choices above, the code itself and zeros below. For code 7 at level 2 under
        // primary 4 this asks for depth 2 with codes 4, 7 and 0.
        TargetRegion asked(RegionDepth(level), CountryCode(country), level == PRIMARY_ROW ? code : primary, level == SECONDARY_ROW ? code : (level > SECONDARY_ROW ? secondary : 0),
                           level == TERTIARY_ROW ? code : 0);
        ArrayOfRegionName names;
        queryRegionNames(asked, names);
        if (names.empty()) continue;
        // The first name serves when none is in the viewer's text language.
        const RegionName* chosen = &names[0];
        for (const RegionName& name : names) {
            if (name.languageCode() == language) {
                chosen = &name;
                break;
            }
        }
        box.appendItem(code, chosen->text());
    }
    // "Any" is selected first as the fallback, since the wanted code may have been skipped above
    // for want of a name.
    box.setSelectedItem(0);
    box.setSelectedItemWithId(wanted);
}

void TargetRegionSelectorDialog::queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) {
    IVRAControlInterface* control = m_framework.uiControlInterface();
    // Without a control interface the names stay empty, so every code is dropped and the region
    // choosers offer only "Any".
    if (control != nullptr) control->queryRegionNames(region, names);
}

void TargetRegionSelectorDialog::exitWithSelection() {
    int country = m_boxes[COUNTRY_ROW].getSelectedItemId();
    int primary = m_boxes[PRIMARY_ROW].getSelectedItemId();
    int secondary = m_boxes[SECONDARY_ROW].getSelectedItemId();
    int tertiary = m_boxes[TERTIARY_ROW].getSelectedItemId();
    // The depth is the number of levels chosen before the first "Any": primary 4, secondary 7 and
    // tertiary "Any" give 2.
    RegionDepth depth = primary == ANY_ITEM ? 0 : secondary == ANY_ITEM ? 1 : tertiary == ANY_ITEM ? 2 : 3;
    // "Any" is stored as all ones in its field.
    const unsigned noCode = TargetRegion::NO_CODE, noTertiary = TargetRegion::NO_TERTIARY_CODE;
    TargetRegion chosen(depth, CountryCode(country), (unsigned char)(primary == ANY_ITEM ? noCode : unsigned(primary)),
                        (unsigned char)(secondary == ANY_ITEM ? noCode : unsigned(secondary)),
                        (unsigned short)(tertiary == ANY_ITEM ? noTertiary : unsigned(tertiary)));
    m_result = chosen;
    // The preference has to be set before the write to NVRAM, or the old one would be stored.
    m_preferences.setTargetRegionPreference(&chosen);
    m_preferences.writeToNVRAM();
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("region chosen: depth %u country %d primary %d secondary %d tertiary %d\n", unsigned(depth), country, primary, secondary, tertiary));
    endDialog(1);
}

bool TargetRegionSelectorDialog::handleMessage(const UIAnyMessage& message) {
    // This test must stay ahead of the cast below, which is valid only for key messages.
    if (message.type() != UIKeyPressMessage::MessageType) return SVGWidgetDialog::handleMessage(message);
    const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
    switch (key.key()) {
    case ZAZ_KEY_EXIT:
    case AppKeys::MENU:
        exit();
        return true;
    case ZAZ_KEY_POWER:
        return onStandbyKey(key);
    case ZAZ_KEY_UP:
    case ZAZ_KEY_DOWN:
    case ZAZ_KEY_SELECT:
        return onNavigationKey(key);
    case ZAZ_KEY_LEFT:
    case ZAZ_KEY_RIGHT:
        return onSelectionKey(key);
    default:
        return SVGWidgetDialog::handleMessage(message);
    }
}

bool TargetRegionSelectorDialog::onNavigationKey(const UIKeyPressMessage& key) {
    if (key.key() == ZAZ_KEY_SELECT && focusedRow() == OK_ROW) {
        exitWithSelection();
        return true;
    }
    // The groups react only to up and down, so a fresh message is made in which "select" becomes
    // "down". Both groups must get it, or label and chooser focus would part.
    UIKeyPressMessage moved(key.key() == ZAZ_KEY_UP ? ZAZ_KEY_UP : ZAZ_KEY_DOWN);
    m_labelGroup.onKeyPress(moved);
    m_boxGroup.onKeyPress(moved);
    trace_output(&s_tracer, 3, 1, 0, trace_string("focus on row %d\n", focusedRow()));
    return true;
}

bool TargetRegionSelectorDialog::onSelectionKey(const UIKeyPressMessage& key) {
    int row = focusedRow();
    // On the button the key is consumed without effect and does not reach the base class.
    if (row < COUNTRY_ROW || row > TERTIARY_ROW) return true;
    SVGSelectionBox& box = m_boxes[row];
    int before = box.getSelectedItem();
    if (key.key() == ZAZ_KEY_LEFT)
        box.onKeyLeft();
    else
        box.onKeyRight();
    // An unchanged chooser, such as one with a single entry, must not trigger a refill, as that
    // would discard what the viewer picked in the rows below.
    if (box.getSelectedItem() == before) return true;
    trace_output(&s_tracer, 3, 1, 0, trace_string("row %d shows item %d\n", row, box.getSelectedItemId()));
    switch (row) {
    case COUNTRY_ROW:
        populatePrimaryRegions();
        break;
    case PRIMARY_ROW:
        populateSecondaryRegions();
        break;
    case SECONDARY_ROW:
        populateTertiaryRegions();
        break;
    default:
        break;
    }
    return true;
}

bool TargetRegionSelectorDialog::onStandbyKey(const UIKeyPressMessage& key) {
    // Queued at the front, so the key comes ahead of messages already waiting once this dialog has
    // ended.
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    exit();
    return true;
}

void TargetRegionSelectorDialog::exit() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("left without a choice\n"));
    endDialog(-1);
}
