// Sums of amounts in whole cents. No sum the program makes may wrap round: one past the range of
// 64 bits is refused (CentsOverflow), so that no total, balance or file ever shows a wrapped
// figure.
#pragma once

#include <QtGlobal>
#include <stdexcept>

namespace app {

// The largest amount one line may carry: 1 000 000 000,00 (a thousand million euros), far above
// any practitioner's line. Lines of this size, by the tens of millions, still sum within range.
inline constexpr qint64 MaxLineCents = 100'000'000'000;

struct CentsOverflow : std::overflow_error {
    CentsOverflow() : std::overflow_error("sum of amounts out of range") {}
};

// total + cents; throws CentsOverflow past the range.
[[nodiscard]] inline qint64 SumCents(qint64 total, qint64 cents)
{
    qint64 sum;
    if (__builtin_add_overflow(total, cents, &sum))
        throw CentsOverflow();
    return sum;
}

// total - cents; throws CentsOverflow past the range.
[[nodiscard]] inline qint64 DiffCents(qint64 total, qint64 cents)
{
    qint64 difference;
    if (__builtin_sub_overflow(total, cents, &difference))
        throw CentsOverflow();
    return difference;
}

// cents taken with a sign (+1 adds, -1 removes); throws CentsOverflow past the range.
[[nodiscard]] inline qint64 SignedCents(int sign, qint64 cents)
{
    qint64 product;
    if (__builtin_mul_overflow(qint64(sign), cents, &product))
        throw CentsOverflow();
    return product;
}

// Adds cents to total in place; throws CentsOverflow (total unchanged) past the range.
inline void AddCents(qint64 &total, qint64 cents)
{
    total = SumCents(total, cents);
}

} // namespace app
