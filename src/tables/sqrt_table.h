// sqrt_table.h - the square-root table of az_fsqrt (internal: not exported).
#ifndef AZ_TABLES_SQRT_TABLE_H
#define AZ_TABLES_SQRT_TABLE_H

#include <cstdint>

// Entry i is the Q31 square root of the Q31 value i * 2^20, i = 0..2048:
// floor(sqrt(i/2048) (2^31 - 1)), with entry 2044 one unit above that rule.
extern const int32_t az_sqrtTab[2049];

#endif  // AZ_TABLES_SQRT_TABLE_H
