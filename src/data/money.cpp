/*
 * Implements Money's fixed-point arithmetic on raw integers scaled by 10000. divRoundEven does
 * every rounding step on 128-bit intermediates, so products and rescaling cannot overflow before
 * the division. The file also converts amounts to SQL text and display text and parses user input.
 */
#include "money.h"

namespace {

// Divides with rounding half to even. d > 0.
qint64 divRoundEven(__int128 n, __int128 d)
{
    // Division truncates toward zero and the remainder takes n's sign, so twice |r| is compared
    // with d: 25/10 stays 2, 35/10 becomes 4, and -35/10 becomes -4.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { r = -r; }
    const __int128 twice = r * 2;
    if (twice > d || (twice == d && (q % 2 != 0))) { q += (n < 0) ? -1 : 1; }
    return static_cast<qint64>(q);
}

__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0) { p *= 10; }
    return p;
}

}   // namespace

Money Money::fromScaled(qint64 value, int scale)
{
    // value * 10^scale, expressed with 4 decimals.
    const int shift = 4 + scale;   // > 0: multiply, < 0: divide
    // With scale -2 and value 1234 (12.34), shift is 2 and raw is 123400; with scale -6 and value
    // 1234567, raw is 1234567/100, which rounds to 12346.
    if (shift >= 0) { return fromRaw(static_cast<qint64>(static_cast<__int128>(value) * pow10(shift))); }
    return fromRaw(divRoundEven(value, pow10(-shift)));
}

qint64 Money::toScaled(int scale) const
{
    const int shift = -scale - 4;   // decimals wanted minus decimals held
    if (shift >= 0) { return static_cast<qint64>(static_cast<__int128>(m_raw) * pow10(shift)); }
    return divRoundEven(m_raw, pow10(-shift));
}

// The raw product has eight decimals, and dividing by Scale returns it to four: 1.5 × 2.5 is 15000
// × 25000 / 10000 = 37500, which is 3.75.
Money Money::operator*(Money o) const { return fromRaw(divRoundEven(static_cast<__int128>(m_raw) * o.m_raw, Scale)); }

Money Money::dividedBy(Money o) const
{
    if (o.m_raw == 0) { return {}; }
    // The numerator is scaled up to keep four decimals, and the sign moves to n because
    // divRoundEven requires d > 0.
    __int128 n = static_cast<__int128>(m_raw) * Scale;
    __int128 d = o.m_raw;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromRaw(divRoundEven(n, d));
}

QString Money::toSqlText() const
{
    // The digits come from the magnitude, and the sign is added at the end.
    const qint64 a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / Scale);
    qint64 frac = a % Scale;
    if (frac != 0) {
        // 0.05 is raw 500, which pads to "0500" and trims to "05".
        QString f = QString::number(frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) { f.chop(1); }
        s += QLatin1Char('.') + f;
    }
    return m_raw < 0 ? QLatin1Char('-') + s : s;
}

QString Money::toDisplay(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    // The value is rounded to `decimals` places first: 1234.5678 with 2 gives 123457, shown as "1
    // 234,57".
    const qint64 v = toScaled(-decimals);
    const qint64 a = v < 0 ? -v : v;
    const qint64 unit = static_cast<qint64>(pow10(decimals));
    QString whole = QString::number(a / unit);
    // A blank is inserted every three digits, counting from the right.
    for (int i = whole.size() - 3; i > 0; i -= 3) { whole.insert(i, QLatin1Char(' ')); }
    QString s = whole;
    if (decimals > 0) { s += QLatin1Char(',') + QString::number(a % unit).rightJustified(decimals, QLatin1Char('0')); }
    return v < 0 ? QLatin1Char('-') + s : s;
}

std::optional<Money> Money::parse(const QString &text)
{
    QString t;
    for (QChar c : text) {
        // Plain spaces, no-break spaces and narrow no-break spaces are all skipped as thousands
        // separators.
        if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F)) { continue; }
        t += (c == QLatin1Char(',')) ? QLatin1Char('.') : c;
    }
    if (t.isEmpty()) { return std::nullopt; }
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? t : t.left(dot);
    const QString fracPart = dot < 0 ? QString() : t.mid(dot + 1);
    // Rejects "." alone, more than four decimals and a second point; accepts ".5" and "5.".
    if ((intPart.isEmpty() && fracPart.isEmpty()) || fracPart.size() > 4 || fracPart.contains(QLatin1Char('.'))) {
        return std::nullopt;
    }
    for (QChar c : intPart + fracPart) {
        // isDigit also accepts digits of other scripts; the '9' bound keeps only ASCII digits.
        if (!c.isDigit() || c.unicode() > '9') { return std::nullopt; }
    }
    // At most 14 whole digits keeps whole × Scale within qint64.
    if (intPart.size() > 14) { return std::nullopt; }
    const qint64 whole = intPart.isEmpty() ? 0 : intPart.toLongLong();
    // Padding on the right turns ".5" into 5000 raw.
    const qint64 frac = fracPart.isEmpty() ? 0 : fracPart.leftJustified(4, QLatin1Char('0')).toLongLong();
    const qint64 raw = whole * Scale + frac;
    return fromRaw(neg ? -raw : raw);
}
