// Entry of the radar station.
#include "app/program.h"

int main() { return MainProgram(); }
