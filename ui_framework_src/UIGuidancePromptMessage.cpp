#include "ui_framework_src/UIGuidancePromptMessage.h"

#include "ivra/publishers/GuidanceHandler.h"

UIGuidancePromptMessage::~UIGuidancePromptMessage() {
    if (GuidanceHandler* handler = takeHandler()) handler->guidanceAccepted(false);
}
