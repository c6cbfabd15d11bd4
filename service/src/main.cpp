// plenmapd: the FastCGI map service.

#include "service/ServiceMain.h"

int main(int argc, char** argv)
{
    return service::RunService(argc, argv);
}
