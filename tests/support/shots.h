#pragma once

// Pictures of screens for a person to look at. A picture is always drawn (so
// that painting is exercised), and written only when BRANTEL_SHOTS_DIR names
// a folder: <folder>/<name>.png. Nothing is ever written elsewhere.

#include <QString>

class QWidget;

namespace Shots {

// The folder of BRANTEL_SHOTS_DIR; empty when no pictures are wanted.
QString folder();
// Draws the widget and saves the picture when pictures are wanted. False when
// the widget drew nothing or the file could not be written.
bool take(QWidget *widget, const QString &name);

}   // namespace Shots
