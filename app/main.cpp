#include <cstdio>

int main()
{
    std::puts("Pigmora: the game window is not built yet.");
    return 0;
}
