#pragma once
// Connects the windows of the records, cases and databases: the database
// window for the core's database rule and the main window's Database menu,
// the case browser for the browse, export and report commands and the
// core's refreshes after a change of cases; the owner, grower, veterinarian
// and breed editors for their managers and their list windows for the Input
// menu.
void kvConnectRecords();
