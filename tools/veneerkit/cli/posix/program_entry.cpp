/*
 * Hands the arguments to RunContained unchanged, as UTF-8.
 */
#include "cli/program_entry.h"

int main(int argc, char** argv) {
    return veneerkit::tool::RunContained(argc, argv);
}
