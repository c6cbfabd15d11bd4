// plenweb: the console map generator, started once per map request.

#include <cstdio>

#include <malloc.h>

#include "driver/RunDriver.h"

int main(int argc, char** argv)
{
    // Blocks of 128 KiB and more come from the system and go back to it when
    // freed. glibc would otherwise raise that bound to the size of each such
    // block freed, and the composition's large, short-lived blocks (the
    // display order, the recordings of parts made on threads) would stay in
    // the heap after they are freed: 7 MiB more at the peak of the
    // 1,000,000-line map, the same time.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return driver::RunPlenweb(argc, argv, stdout, stderr);
}
