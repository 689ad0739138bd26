// Stand-in until the enemy fleet lands: remove when enemies/*.cpp provide these.
#include "enemies/enemies.h"

List<EnemyShip> EnemyShips;

void UpdateEnemies() {}
