// The browser game as it ships: no player bot is linked in.

#include "app/web/WebGame.h"

int main(int argc, char** argv) {
    return scoop::RunWebGame(argc, argv, nullptr);
}
