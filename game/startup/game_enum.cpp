#include "game/startup/game_enum.h"
