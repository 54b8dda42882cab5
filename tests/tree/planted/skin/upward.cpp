// Planted for the layering check's own test: both includes reach above the skin layer.
#include "editor/window.h"
#include <QColor>
#include <vector>
