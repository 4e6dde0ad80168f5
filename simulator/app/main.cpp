// kesto: the Tarvento trading simulator.
#include "platform/sanitizer_defaults.h"
#include "simulator/app/program_main.h"

int main(int argc, char* argv[]) { return kesto::RunKesto(argc, argv); }
