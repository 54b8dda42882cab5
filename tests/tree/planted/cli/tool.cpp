// Planted: the command line may use pictures but never the window.
#include "editor/window.h"
#include "picture/loader.h"
