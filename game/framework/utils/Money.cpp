#include "game/framework/utils/Money.h"

#include <cmath>

namespace money {

long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if (a % b != 0 && a < 0) {
        --q;
    }
    return q;
}

long long Micros(double yuan) {
    return std::llround(yuan * 1e6);
}

long long CutHundredths(double yuan) {
    return FloorDiv(Micros(yuan), 10'000);
}

long long ShareHundredths(double yuan) {
    // 0.8333 in ten-thousandths keeps the product exact: millionths x 8333 in 1e-10 yuan.
    return FloorDiv(Micros(yuan) * 8333, 100'000'000);
}

}  // namespace money
