/* Block status: the registers and operand values that chosen statements of one block had when the CPU executed them.
 * mpi_v2.h states the conventions.
 *
 * CPUs know the job in an old form, a new form (_Neu), or both. A connection runs one such job at a time; end it with
 * MPI_V2_MPI_AuftragBeenden1. The statements, an array of `count` pointers in the order of their addresses, must stay
 * as they are between the start and the polls.
 *
 * A request word says what the CPU is to report, in one of two layouts:
 *   old  bit 0 both accumulators, 1 AR1, 2 AR2, 3 DB registers, 8-14 the number of operands, 15 no operands;
 *        the status word always comes
 *   new  bit 0 status word, 1 accumulator 1, 2 accumulator 2, 3 AR1, 4 AR2, 5 DB registers, 8-15 the number of operands
 * The old form takes the old layout, the new form the one that `newLayout` names. `entryRequest` is the word for the
 * registers on entry to the first statement; in the old form it must have bit 15 set.
 */
#ifndef TQ4_MPI_V2_BLOCK_STATUS_H
#define TQ4_MPI_V2_BLOCK_STATUS_H

#include "tq4/types.h"

struct StrukturBausteinStatus {
  unsigned char hostPart[264];
  unsigned short address;  /* of the statement inside the block */
  unsigned char entrySize; /* the bytes of its code */
  unsigned short request;
  /* Six bytes each: the code of MPI_V2_GetOperandenKennung, DB number and address, all big-endian. */
  unsigned char operands[127 * 6];
  unsigned char hostField[4];

  /* The results. A register that the statement does not ask for has the value of the statement executed before it. */
  unsigned short statusWord;
  TQ4_ULONG accumulator1;
  TQ4_ULONG accumulator2;
  TQ4_ULONG reservedRegisters[2];
  unsigned short dbRegister1;
  unsigned short dbRegister2;
  TQ4_ULONG addressRegister1;
  TQ4_ULONG addressRegister2;
  unsigned short dbRegisterTypes; /* the word in front of the two DB registers */
  TQ4_ULONG values[255];          /* of the operands, in their order */
  TQ4_ULONG valid;                /* the last answer held this statement */
  TQ4_ULONG valueCount;

  unsigned char hostFields[9];
  unsigned char skip;     /* new form: left out of the job */
  unsigned char handOver; /* new form: receives the registers of the next statement */
};
static_assert(sizeof(StrukturBausteinStatus) == 2112, "the layout that hosts rely on");

/* Restricts a job to the runs of the block that come by one call path, have certain data blocks open, or both. */
struct TAufrufUmgebungStruct {
  struct Caller {
    char name[20]; /* empty: not given */
    unsigned char type;
    unsigned short number;
    unsigned short address; /* of the call; 0xFFFF: any */
  };

  char name[20];
  TQ4_ULONG noEnvironment;
  TQ4_ULONG useCallPath;
  TQ4_ULONG useDbCondition;
  Caller block1; /* only together with block2 */
  Caller block2;
  Caller block3;      /* a call path needs this one */
  unsigned short db1; /* 0: any; a DB condition needs one of the two */
  unsigned short db2;
};
static_assert(sizeof(TAufrufUmgebungStruct) == 116, "the layout that hosts rely on");

/* Starts a job on the block with a name like "FC5" and gives its number. Error word 510: no statements, an unknown
 * name or operand code, more than 127 operands in a statement, an inconsistent environment, a job of over 2000 bytes.
 */
TQ4_API short MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich(int id, StrukturBausteinStatus** statements,
                                                                short count, char* block, unsigned short* job,
                                                                TAufrufUmgebungStruct* environment,
                                                                unsigned short entryRequest, short* error);
TQ4_API short MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich_Neu(int id, StrukturBausteinStatus** statements,
                                                                    short count, char* block, unsigned short* job,
                                                                    TAufrufUmgebungStruct* environment,
                                                                    unsigned short entryRequest, short* error,
                                                                    bool newLayout);

/* Fetches the next run of the block into the statements. Error word 506: the block has not run in time, no statement
 * is valid, and the job goes on. Every other error word ends the job; 511 is an answer that does not match the
 * statements or lacks the value of an operand. */
TQ4_API short MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen(int id, StrukturBausteinStatus** statements, short count,
                                                              unsigned short job, unsigned short entryRequest,
                                                              short* error);
TQ4_API short MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen_Neu(int id, StrukturBausteinStatus** statements,
                                                                  short count, unsigned short job,
                                                                  unsigned short entryRequest, short* error,
                                                                  bool newLayout);

/* Measures how long a poll should wait for the block: twice the time of one request, at least 500 ms. False, and 0,
 * when the request fails. */
TQ4_API bool MPI_V2_MPI_GetBausteinStatusTimeout(int id, TQ4_ULONG* milliseconds);

/* The template of an old-form job, which lives as long as the connection, and its length of 57 bytes. Serial PC adapter
 * only: null and 0 on other transports, null for an unknown id. */
TQ4_API unsigned char* MPI_V2_MPI_GetBefehlBstStatusPtr(int id);
TQ4_API short MPI_V2_MPI_GetBefehlBstStatusLaenge(int id);

/* Builds an old-form job from such a template into `request`, 2000 bytes. False where the start gives 510. */
TQ4_API bool MPI_V2_MPI_BausteinstatusBefehlZusammenstellen(unsigned char* jobTemplate, short templateLength,
                                                            unsigned char* request, StrukturBausteinStatus** statements,
                                                            short count, char* block,
                                                            TAufrufUmgebungStruct* environment,
                                                            unsigned short entryRequest, short* length);

/* Spreads the answer to an old-form job over the statements. With `dataOnly` the buffer holds only the length of the
 * data (two bytes, big-endian) and the data. False where the poll gives 511. */
TQ4_API bool MPI_V2_MPI_BausteinstatusDatenAuswerten(unsigned char* answer, short answerLength,
                                                     StrukturBausteinStatus** statements, short count,
                                                     unsigned short entryRequest, int dataOnly);

/* The bytes that a statement adds to a job; 0 for a null pointer. */
TQ4_API short MPI_V2_MPI_GetAnzByteFuerBestimmteDatenAnforderung(StrukturBausteinStatus* statement);
TQ4_API short MPI_V2_MPI_GetAnzByteFuerBestimmteDatenAnforderung_Neu(StrukturBausteinStatus* statement, bool newLayout);

/* Adds the bytes that a statement adds to an answer to *sum. `operands` holds six bytes for each operand of the request
 * word. False, with *sum unchanged, for an unknown operand code. */
TQ4_API bool MPI_V2_MPI_GetAnzErwarteteBytesAusKennung(unsigned short request, unsigned char* operands,
                                                       unsigned short* sum);
TQ4_API bool MPI_V2_MPI_GetAnzErwarteteBytesAusKennung_Neu(unsigned short request, unsigned char* operands,
                                                           unsigned short* sum, bool newLayout);

/* The code and the size in bytes of "EB", "EW", "ED", "AB", "AW", "AD", "MB", "MW", "MD", "T" or "Z"; with `inDb` of
 * "DBB", "DBW" or "DBD", whose codes differ between block status and, with `forVariableStatus`, variable status. Turns
 * the text to upper case. 0, with *size unchanged, for any other text. */
TQ4_API unsigned short MPI_V2_GetOperandenKennung(char* text, unsigned short* size, int inDb, int forVariableStatus);

/* Sets "no environment" and empties the rest. */
TQ4_API bool MPI_V2_MPI_AufrufUmgebungstructResetten(TAufrufUmgebungStruct* environment);

/* Copies a record. False for a null pointer. */
TQ4_API bool MPI_V2_MPI_AufrufUmgebungstructKopieren(TAufrufUmgebungStruct* target, TAufrufUmgebungStruct* source);

/* Three names of one function: the environment as a job carries it, in up to 30 bytes. False when it is inconsistent;
 * *length then counts what was written before. */
TQ4_API bool MPI_V2_MPI_BefehlAufrufUmgebungZusammenstellen(unsigned char* buffer, TAufrufUmgebungStruct* environment,
                                                            short* length);
TQ4_API bool MPI_V2_BefehlAufrufUmgebungZusammenstellen(unsigned char* buffer, TAufrufUmgebungStruct* environment,
                                                        short* length);
TQ4_API bool MPI_V2_BefehlAufrufUmgebungZusammenstellen_Neu(unsigned char* buffer, TAufrufUmgebungStruct* environment,
                                                            short* length);

#endif
