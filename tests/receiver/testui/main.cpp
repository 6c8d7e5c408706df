// The receiver program with the test UI (TestUIApp) in place of the UI framework alone.
#include "receiver/ReceiverProgram.h"
#include "tests/receiver/testui/DiruHostCommand.h"
#include "tests/receiver/testui/TestUIFactory.h"
#include "utilities/GlibTsanSuppressions.h"

int main() {
    diruhostcommand::install();
    return ReceiverProgram::run(TestUIFactory::install);
}
