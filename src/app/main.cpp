// squidge: the game. Everything lives in the game's libraries; this file
// only hands the command line to the runner.
#include "platform/Runner.h"

int main(int argc, char** argv) { return sq::RunMain(argc, argv); }
