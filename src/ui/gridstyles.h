#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// Named grid styles shared by the screens.
struct GridStyle
{
    QColor background;   // invalid: none
    QColor text;         // invalid: none
    bool bold = false;
};

namespace GridStyles {
// Closed_Order_stl, GrayBody, GrayText, GreenBody, yelowBody, CalcField,
// LightRedBody, RedBody, LigthYel, BoldText, BoldBlue; an unknown name gives an empty style.
GridStyle get(const QString &name);
}   // namespace GridStyles
