// The executable's entry: everything happens in Main, whose result is the exit code.
#include "core/startup.h"

int main() { return Main(); }
