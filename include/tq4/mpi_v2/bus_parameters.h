/* The bus parameters that a NetLink PRO gateway is given when it is introduced. */
#ifndef TQ4_MPI_V2_BUS_PARAMETERS_H
#define TQ4_MPI_V2_BUS_PARAMETERS_H

#include "tq4/types.h"

/* The PROFIBUS parameters of the same names; times are in bit times. */
struct NETLINKPRO_BUS_PARAM_STRUCT {
  unsigned short TSlot;
  unsigned short Max_Tsdr;
  unsigned short Min_Tsdr;
  unsigned char TSet;
  unsigned char Tqui;
  unsigned char Gap;
  unsigned char RetryLimit;
  TQ4_ULONG Ttr;
  unsigned char Busprofil; /* 0 MPI, 1 PROFIBUS DP */
  unsigned char Baudrate;  /* a code: 0..6, 9, 10 or 11 */
};

#endif
