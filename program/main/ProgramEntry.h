#pragma once
// The program's start-up and shut-down: the family and single-instance checks, the hand-over to a
// running instance, the language and data modules, the four windows, the message loop, and the
// destruction of all of it in reverse order.
//
// Exit codes: 0 after a normal run and after handing over to a running instance; 1 when a
// sibling capture program holds the devices; 2 when program modules (the skins) are missing; 3 when
// the start can neither run nor hand over (this user's instance did not answer, or its lock cannot
// be made), and (from main) when windows were asked for and no screen can be reached.

// The refusal texts.
extern const char* const DevicesBusyText;
extern const char* const MissingModulesText;
extern const char* const NoHandOverText;

int RunProgram();
void ShowMissingModulesMessage();
