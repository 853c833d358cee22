#pragma once

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Exact fixed-point amount with four decimals, as NUMERIC(18,4) holds it.
// Used for money and for hour amounts; never goes through floating point.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static constexpr Money fromInt(qint64 units) { return fromRaw(units * Scale); }
    // A value held with another number of decimals (scale < 0 as Firebird gives it),
    // rounded half to even to four places.
    static Money fromScaled(qint64 value, int scale);

    constexpr qint64 raw() const { return m_raw; }
    // The value as an integer with `scale` (<= 0) decimals, rounded half to even.
    qint64 toScaled(int scale) const;

    Money operator+(Money o) const { return fromRaw(m_raw + o.m_raw); }
    Money operator-(Money o) const { return fromRaw(m_raw - o.m_raw); }
    Money operator-() const { return fromRaw(-m_raw); }
    Money &operator+=(Money o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Money &operator-=(Money o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    // Product rounded half to even to four places.
    Money operator*(Money o) const;
    Money operator*(qint64 n) const { return fromRaw(m_raw * n); }
    // Quotient rounded half to even to four places; dividing by zero gives 0.
    Money dividedBy(Money o) const;
    constexpr auto operator<=>(const Money &) const = default;
    bool isZero() const { return m_raw == 0; }

    // "1234.5" (point, no thousands separator, no trailing zeros) — for SQL text.
    QString toSqlText() const;
    // "1 234,50": comma, a blank between thousands, `decimals` places (rounded half to even).
    QString toDisplay(int decimals = 2) const;
    // Accepts "1 234,5", "1234.50", "-3", with comma or point; nullopt for anything else
    // or for more than four decimals.
    static std::optional<Money> parse(const QString &text);

private:
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Money)
