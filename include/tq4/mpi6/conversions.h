/* Two-digit BCD bytes, as in the PLC's clock. */
#ifndef TQ4_MPI6_CONVERSIONS_H
#define TQ4_MPI6_CONVERSIONS_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 0x59 gives 59. False for a digit above 9; the result is then ten times the high digit if that one is valid (0x5A
 * gives 50), else 0 (0xA1 gives 0). */
TQ4_API bool MPI6_BcdToDecimal(uint8_t bcd, uint8_t* result);

/* 59 gives 0x59. False, with the result untouched, for a value above 99. */
TQ4_API bool MPI6_DecimalToBcd(uint8_t value, uint8_t* result);

#ifdef __cplusplus
}
#endif

#endif
