// curbside: the command line. Plays the game, or reads and writes the preference store.
#include "app/app.h"

int main(int argc, char** argv) { return curbside::runApp(argc, argv); }
