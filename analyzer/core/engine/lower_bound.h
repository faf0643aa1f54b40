#pragma once
// funSaiteiRitu: the lower end of the 99 % Wilson score interval of k / n,
// in percent, at single precision (L(1, 1) is about 13.1). n must be > 0.

namespace kv::analyzer {

float funSaiteiRitu(long n, long k);

}  // namespace kv::analyzer
