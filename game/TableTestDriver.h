#pragma once
// The test driver of the table view, off unless the environment names a
// script: HZQ_TEST_SCRIPT=<file> holds steps (TableTestScript.h) that the
// driver performs in order, each when its moment comes (the own turn of the
// phase the step belongs to), as a user would: mouse messages posted to the
// table view at the visible part of each chosen card (from the card area's
// geometry) and to the buttons, so that the view's own handlers, the rules'
// checks and the requests run. A step's moment holds the own time-out: the
// clock's automatic action waits until the driver's step is done and is
// given back when no step wants the turn. Each step writes "Test driver:
// step N <name> done: ..." or "... skipped: <why>" to the daily log.
// User-interface thread only; one table view per process.

class CTableView;

namespace TableTestDriver {

// Reads the script and starts the driver on the view (once; nothing without the variable).
void Attach(CTableView& view);
// The own time-out is about to act for the local user: true while a step of the
// script wants this moment, which the driver then plays itself.
bool HoldsOwnTurn(const CTableView& view);

}  // namespace TableTestDriver
