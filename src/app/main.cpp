/*
 * Program entry: hands the command line to runProgram and returns its status.
 */
#include "app/startup.h"

int main(int argc, char *argv[])
{
    return zal::app::runProgram(argc, argv);
}
