#pragma once

#include <QDate>
#include <QList>
#include <cstdint>

// A small deterministic generator (splitmix64): the same seed gives the same
// data on every machine and compiler, unlike the standard distributions.
class SeededRandom
{
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // lo .. hi, both included
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    QString digits(int count)
    {
        QString s;
        for (int i = 0; i < count; ++i) { s += QChar(u'0' + below(10)); }
        return s;
    }
    QDate dateBetween(const QDate &from, const QDate &to) { return from.addDays(below(static_cast<int>(from.daysTo(to)) + 1)); }
    template <typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(below(static_cast<int>(list.size())));
    }

private:
    std::uint64_t m_state;
};
