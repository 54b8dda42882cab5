// Planted: the picture layer has Qt Gui but no widgets.
#include <QtWidgets/QWidget>
