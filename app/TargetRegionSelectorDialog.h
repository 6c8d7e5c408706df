// TargetRegionSelectorDialog: asks the viewer for a target region (layout 106
// "DialogTargetRegionSelector.svg") when the network signals several regional variants. Four rows
// of a label and a chooser (country, primary, secondary, tertiary region) and an "OK" button;
// each region chooser offers -1 "Any" first, then the codes of the offered regions that lie
// below the choices above it, named through the control interface (a code without a name is left
// out). A stored preference equal to one of the offered regions is preselected.
// Keys: "up"/"down" move between the rows and the button (wrapping); "select" on the button
// stores the choice (result 1), elsewhere it acts as "down"; "left"/"right" change the focused
// chooser and refill the choosers below it, and do nothing on the button; "exit"/"menu" end with
// -1 writing nothing, "power" too, passing the key on to what runs next. UI thread only.
#ifndef APP_TARGETREGIONSELECTORDIALOG_H
#define APP_TARGETREGIONSELECTORDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "slx/acquisition/ArrayOfRegionName.h"
#include "slx/descriptors/TargetRegion.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <memory>

class UserPreferences;
class UIKeyPressMessage;

class TargetRegionSelectorDialog : public SVGWidgetDialog {
public:
    enum : int {
        LAYOUT = 106,
        BOX_FA_LAYOUT = 22,
        BOX_FI_LAYOUT = 23,
        BOX_UFA_LAYOUT = 24,
        BOX_UFI_LAYOUT = 25,
        TITLE_STRING = 119,
        MESSAGE1_STRING = 966,
        MESSAGE2_STRING = 965,
        ANY_STRING = 1153,
        OK_STRING = 932,
        ANY_ITEM = -1,
        ROWS = 4,
        OK_BUTTON_ID = 5,
    };
    enum Row { COUNTRY_ROW = 0, PRIMARY_ROW = 1, SECONDARY_ROW = 2, TERTIARY_ROW = 3, OK_ROW = 4 };

    TargetRegionSelectorDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ArrayOfTargetRegion const& regions,
                               TargetRegion& result);
    ~TargetRegionSelectorDialog() override;

    // Runs the dialog modally over the offered regions, as a TargetRegionSelector answers: true
    // unless there was no application to run it (a choice, "exit", "menu" and "power" all count).
    static bool askViewer(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ArrayOfTargetRegion const& regions,
                          TargetRegion& region);

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    void populateCountries();
    void populatePrimaryRegions();
    void populateSecondaryRegions();
    void populateTertiaryRegions();
    void exitWithSelection();

    bool onNavigationKey(const UIKeyPressMessage& key);
    bool onSelectionKey(const UIKeyPressMessage& key);
    bool onStandbyKey(const UIKeyPressMessage& key);
    void exit();

    // For tests and the screens: the row that has the focus (OK_ROW for the button).
    int focusedRow() const { return m_boxGroup.getSelectedTargetIndex(); }
    SVGSelectionBox& chooser(Row row) { return m_boxes[row]; }
    SVGTextBox& label(Row row) { return m_labels[row]; }
    SVGButton& okButton() { return m_ok; }
    const TargetRegion* preselected() const { return m_preselected.get(); }

protected:
    // The names of a region, as the control interface knows them from the network.
    virtual void queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names);

private:
    // Fills one region chooser (row 1 to 3) from the offered regions under the choices above it.
    void populateRegionLevel(int row);

    UserPreferences& m_preferences;
    const ArrayOfTargetRegion& m_regions;
    TargetRegion& m_result;
    std::unique_ptr<TargetRegion> m_preselected;
    SVGTextBox m_title;
    SVGTextBox m_message1;
    SVGTextBox m_message2;
    SVGTextBox m_labels[ROWS];
    SVGSelectionBox m_boxes[ROWS];
    SVGButton m_ok;
    UIGroup m_labelGroup;
    UIGroup m_boxGroup;
};

#endif
