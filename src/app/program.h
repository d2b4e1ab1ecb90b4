// The program block: the units' initialisation in their order, the seven windows, the main loop.
#pragma once

// The program's own units, initialised in their fixed order; the generator is seeded first.
void InitializeUnits();
// The same units finalised in the reverse order.
void FinalizeUnits();
// The seven windows, created in their order into their window variables.
void CreateWindows();

// The whole run: units, application object, windows, main loop, finalisation. Returns the
// process's exit status.
int MainProgram();
