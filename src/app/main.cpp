#include "app/WinMain.h"

// The command line is ignored.
int main() {
    return wWinMain();
}
