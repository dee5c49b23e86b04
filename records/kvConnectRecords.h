#pragma once
// Connects the windows of the records, cases and databases: the database
// window for the core's database rule and the main window's Database menu.
void kvConnectRecords();
