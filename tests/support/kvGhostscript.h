#pragma once
// Printouts checked the way a printer would take them: Ghostscript, run
// without a shell.
#include <string>
#include <vector>

// Runs a program (no shell) and gives its exit code; its standard output goes
// to `out` when given. -1 when it could not run or ended by a signal.
int kvRunProgram(const std::vector<std::string>& args, std::string* out = nullptr);

// "gs" quiet, safe and batch, with the output device.
std::vector<std::string> kvGs(const std::string& device);

// Ghostscript reads the whole PostScript file without an error.
bool kvGsAccepts(const std::string& ps);

// The text of a PostScript file, runs of blanks made one.
std::string kvGsText(const std::string& ps);
