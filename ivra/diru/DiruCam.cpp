// The CI module rows. They would forward to the set-top's conditional-access interface; this
// receiver builds none, so every row answers 0 or null and the CI file system never gets a file.
#include "ivra/diru/DiruApplications.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("diru_ci_cam", false);

void* DIRU_CAMOpenFile(const char*, int, DIRU_CAMFileReadyCallback, void*) { return nullptr; }

int DIRU_CAMCloseFile(void*) { return 0; }

void* DIRU_CAMDataPipe(const unsigned char*, unsigned, unsigned char** response, unsigned* responseLength) {
    if (response != nullptr) *response = nullptr;
    if (responseLength != nullptr) *responseLength = 0;
    return nullptr;
}

int DIRU_CAMCloseData(void*) { return 0; }

int DIRU_CAMApplicationExited(int, int) { return 0; }
