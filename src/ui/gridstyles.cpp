/*
 * Looks up a grid style by name in a fixed table that is built once, on the first call, and
 * returns a copy of it. A name not in the table gives a default GridStyle: both colours invalid
 * and bold false.
 */
#include "gridstyles.h"

#include <QHash>

namespace GridStyles {

GridStyle get(const QString &name)
{
    static const QHash<QString, GridStyle> styles = {
        {QStringLiteral("Closed_Order_stl"), {QColor(0xFD, 0xFC, 0xCC), QColor(), false}},
        {QStringLiteral("GrayBody"), {QColor(0xE5, 0xE5, 0xE5), QColor(), false}},
        {QStringLiteral("GrayText"), {QColor(), QColor(0x80, 0x80, 0x80), false}},
        {QStringLiteral("GreenBody"), {QColor(0xAD, 0xF5, 0xBC), QColor(), false}},
        {QStringLiteral("yelowBody"), {QColor(0xFC, 0xFA, 0xB4), QColor(), false}},
        {QStringLiteral("CalcField"), {QColor(0xDB, 0xF1, 0xDA), QColor(0x40, 0x40, 0x40), true}},
        {QStringLiteral("LightRedBody"), {QColor(), QColor(0x80, 0x00, 0x00), false}},
        {QStringLiteral("RedBody"), {QColor(0xE2, 0x38, 0x38), QColor(), false}},
        {QStringLiteral("LigthYel"), {QColor(0xFE, 0xFE, 0xE2), QColor(), false}},
        {QStringLiteral("BoldText"), {QColor(), QColor(), true}},
        {QStringLiteral("BoldBlue"), {QColor(), QColor(0x00, 0x40, 0x80), true}},
    };
    // QHash::value returns a default-constructed value for a missing key. Names match exactly,
    // case included, so the spellings in the table must be used as they stand.
    return styles.value(name);
}

}   // namespace GridStyles
