/*
 * Defines the single program-wide selection that the header declares extern.
 */
#include "data/FloorSelection.h"

FloorSelection floorSelection;
