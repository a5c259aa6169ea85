/*
 * Passes arguments that are already UTF-8 on to RunContained.
 */
#include "platform/program_entry.h"

#include "cli/program_entry.h"

int Utf8Main(int argc, char** argv) {
    return veneerkit::tool::RunContained(argc, argv);
}
