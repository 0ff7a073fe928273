#include <cstdio>
#include <cstring>

// The host console stand-in. Until the add-in's public class exists it only
// tells which version it is.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: keldor [--version]");
        return 0;
    }
    std::printf("Keldor v.%s\n", KELDOR_VERSION);
    return 0;
}
