// The tool's work once the arguments are UTF-8, whatever the OS gave: the platform's entry point
// calls it.
#pragma once

namespace veneerkit::tool {

// Runs the command line and gives the exit status; no exception leaves it.
int RunContained(int argc, char** argv);

}  // namespace veneerkit::tool
