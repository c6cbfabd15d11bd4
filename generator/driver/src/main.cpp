// plenweb: the console map generator, started once per map request.

#include <cstdio>

#include "driver/RunDriver.h"

int main(int argc, char** argv)
{
    return driver::RunPlenweb(argc, argv, stdout, stderr);
}
