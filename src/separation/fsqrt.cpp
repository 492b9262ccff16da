// fsqrt.cpp - table-driven square root of a Q31 value.
#include "separation/separation.h"
#include "tovelin_audiozoom.h"

namespace az {

int32_t fsqrt(int32_t x, const int32_t *table) { return sqrt_interp(x, table, 0xFFF); }

}  // namespace az

extern "C" {

// x in 0..0x7FFFFFFF (Q31), table az_sqrtTab; result Q31, at most 0x7FFFFFFF.
// Entry x >> 20 plus less than 1/256 of the step to the next entry: the weight
// takes bits 1 to 12 of x only, so in effect the root at the table point at or
// below x, and within one table interval the result is not monotonic.
int32_t az_fsqrt(int32_t x, const int32_t *table) { return az::fsqrt(x, table); }

}  // extern "C"
