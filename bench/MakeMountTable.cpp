// Writes a generated mount table: make_mountinfo ENTRIES FILE.
#include "MountTableGenerator.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " ENTRIES FILE\n";
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << velquarin::bench::generatedMountTable(std::stoul(argv[1]));
    return out ? 0 : 1;
}
