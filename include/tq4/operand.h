/* An operand in a mixed list. Compiles as C and as C++.
 *
 * A list may name 200 different areas and DBs (more: error word 508) and need 1000 separate runs of bytes (more: 721).
 * A width other than 1, 2 or 4 gives 723; an unknown code, or an operand that ends beyond byte 65535, gives 510.
 */
#ifndef TQ4_OPERAND_H
#define TQ4_OPERAND_H

#include "tq4/types.h"

/* Operand codes. Their second hex digit stands for a width elsewhere (0 bit, 1 byte, 2 word, 3 double word). Here it
 * may be any of those four and is ignored, since only `Breite` counts and a list always moves whole bytes: 0x7001,
 * 0x7201 and 0x7301 name a DB as 0x7101 does. A peripheral code takes 1 to 3 there; timers and counters take only
 * their codes below. */
enum TQ4_OPERAND_CODE {
  TQ4_FLAGS = 0x0101,
  TQ4_INPUTS = 0x1101,
  TQ4_OUTPUTS = 0x2101,
  TQ4_PERIPHERALS = 0x3101,
  TQ4_TIMERS = 0x5401,
  TQ4_COUNTERS = 0x6401,
  TQ4_DATA_BLOCK = 0x7101
};

struct OperandenEintrag {
  uint32_t Kennung;  /* a TQ4_OPERAND_CODE */
  uint32_t Adresse;  /* of the first byte; or the number of a timer or counter */
  uint32_t DBNummer; /* counts only in a data block */
  uint32_t Breite;   /* 1, 2 or 4 bytes; set to 2 for timers and counters */
  uint32_t Wert;     /* in the host's byte order */
};

#ifdef __cplusplus
static_assert(sizeof(OperandenEintrag) == 20, "an operand is five double words");
#endif

#endif
