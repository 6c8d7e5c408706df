// The receiver program with the SVG test UI (SVGTestUIApp): the UI framework running a fixture SVG
// dialog modally on the console command "svgui dialog".
#include "receiver/ReceiverProgram.h"
#include "tests/receiver/testui/SVGTestUIFactory.h"
#include "utilities/GlibTsanSuppressions.h"

int main() { return ReceiverProgram::run(SVGTestUIFactory::install); }
