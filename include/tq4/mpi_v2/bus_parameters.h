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

/* These six give false for a null pointer. */

/* Copies a record. */
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructKopieren(NETLINKPRO_BUS_PARAM_STRUCT* destination,
                                                      NETLINKPRO_BUS_PARAM_STRUCT* source);

/* What a new connection has: MPI at 187.5 kbit/s. */
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructReset(NETLINKPRO_BUS_PARAM_STRUCT* parameters);

/* The standard values of a profile. The codes, in kbit/s: 0 9.6, 1 19.2, 5 45.45, 6 93.75, 2 187.5, 3 500, 4 1500,
 * 9 3000, 10 6000, 11 12000. MPI has only 1, 2, 4, 9, 10 and 11. Any other code gives false and changes nothing. */
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_DP(NETLINKPRO_BUS_PARAM_STRUCT* parameters,
                                                                   unsigned char baudRate);
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructEinstellenStdWerte_MPI(NETLINKPRO_BUS_PARAM_STRUCT* parameters,
                                                                    unsigned char baudRate);

/* One key per field ("NetLinkPro_TSlot", ...) in a section of an INI file. Reading starts from the reset values, which
 * stay for a key that is missing, for a profile above 1, and for 0 in any field from TSlot to Ttr. Writing gives false
 * when the file cannot be written. */
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructAusDateiLesen(NETLINKPRO_BUS_PARAM_STRUCT* parameters, char* file,
                                                           char* section);
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructInDateiSchreiben(NETLINKPRO_BUS_PARAM_STRUCT* parameters, char* file,
                                                              char* section);

/* Gives the connection its parameters for the next introduction, which uses more than the profile only when automatic
 * detection is off. False for a null pointer or an unknown id. */
TQ4_API bool MPI_V2_NetLinkPro_BusParamStructBeschreiben(int id, NETLINKPRO_BUS_PARAM_STRUCT* parameters);

#endif
