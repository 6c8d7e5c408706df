#include "ivra/ExternalVideoStatusController.h"

#include "porting/media/zaz_scart.h"

bool ExternalVideoStatusController::initialise() { return ZAZ_ScartRegisterFunction(1, &ExternalVideoStatusController::portingCallback, this) == 1; }

ExternalVideoStatusController::~ExternalVideoStatusController() { ZAZ_ScartRegisterFunction(1, nullptr, nullptr); }

void ExternalVideoStatusController::scartCallback(unsigned status, bool connected, void* publisher) {
    if (publisher == nullptr) return;
    static_cast<ExternalVideoStatusController*>(publisher)->externalVideoStatusChanged(connected, status);
}

// The porting layer reports the pin-8 event word: non-zero while an external source drives it.
void ExternalVideoStatusController::portingCallback(void* userData, uint32_t event) { scartCallback(event, event != 0, userData); }
