// An image that imports a function Windows XP lacks, for the image check to
// refuse.
#include <windows.h>

int main()
{
    return GetTickCount64() == 0 ? 1 : 0;
}
