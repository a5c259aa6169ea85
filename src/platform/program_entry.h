// A program's entry once its arguments are UTF-8, whatever the OS gave: the program defines it,
// and the platform's entry point (main, or wmain on Windows) calls it.
#pragma once

int Utf8Main(int argc, char** argv);
