/*
 * Hands the arguments unchanged to Utf8Main and exits with its result.
 */
#include "platform/program_entry.h"

int main(int argc, char** argv) {
    return Utf8Main(argc, argv);
}
