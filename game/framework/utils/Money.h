#pragma once
// Amounts of money for display, computed exactly: an amount in yuan is taken to the nearest
// millionth (below the noise of a float) and cut down to whole hundredths from there, so that
// 0.36 x 0.8333 = 0.299988 gives 0.29 and 0.29f gives 0.29.

namespace money {

// a / b rounded towards minus infinity (b > 0).
long long FloorDiv(long long a, long long b);
// The amount in whole millionths of a yuan.
long long Micros(double yuan);
// The amount cut down (towards minus infinity) to whole hundredths.
long long CutHundredths(double yuan);
// The withdrawable share (x 0.8333) of an amount, cut down to whole hundredths.
long long ShareHundredths(double yuan);
// Hundredths as yuan for formatting.
inline double Yuan(long long hundredths) {
    return static_cast<double>(hundredths) / 100.0;
}

}  // namespace money
