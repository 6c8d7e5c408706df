// UIGroup: a focus group. Exactly one child, the selected one, has the group's focus and gets
// its keys; the group's next and previous keys (and 702, 703: to the first) move the selection.
#ifndef UI_FRAMEWORK_SRC_UIGROUP_H
#define UI_FRAMEWORK_SRC_UIGROUP_H

#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIMessageTarget.h"

class UIGroup : public UIMessageTarget {
public:
    UIGroup(UIFramework& framework, ZAZ_keypressId nextKey, ZAZ_keypressId previousKey);

    bool handleMessage(const UIAnyMessage& message) override;
    bool preHandleKeyPressMessage(const UIKeyPressMessage& message) override;
    void setChildrenFocus(bool focus) override;

    void setKeys(ZAZ_keypressId nextKey, ZAZ_keypressId previousKey);
    int getSelectedTargetIndex() const { return m_selected; }
    // False, changing nothing, outside the children's range.
    bool setSelectedChildTarget(int index);
    // The first child that has focus, or none.
    UIMessageTarget* getFocusTarget() const;
    bool onKeyPress(const UIKeyPressMessage& message);

private:
    ZAZ_keypressId m_nextKey;
    ZAZ_keypressId m_previousKey;
    int m_selected;
};

#endif
