// AutoMessagePromptWithShowHide: a message prompt its owner can ask whether it still shows and
// take down from outside: hide() ends a running prompt with 0 and removes it. UI thread only.
#ifndef APP_AUTOMESSAGEPROMPTWITHSHOWHIDE_H
#define APP_AUTOMESSAGEPROMPTWITHSHOWHIDE_H

#include "app/AutoMessagePrompt.h"

class UserPreferences;

class AutoMessagePromptWithShowHide : public AutoMessagePrompt {
public:
    AutoMessagePromptWithShowHide(UIFramework& framework, SVGContext& context, UserPreferences& preferences, int stringId, MessageMode mode)
        : AutoMessagePrompt(framework, context, stringId, mode, nullptr), m_preferences(preferences) {}

    bool isShowing() const { return isCreated(); }
    void hide();

private:
    UserPreferences& m_preferences;
};

#endif
