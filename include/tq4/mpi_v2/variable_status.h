/* Variable status and control: reading and writing a list of operands, once or at a point of every cycle.
 * mpi_v2.h states the conventions.
 *
 * A list is an array of `count` pointers to records. A call that takes a count leaves it with the connection, and the
 * evaluations walk that many records: evaluate an answer before the next request with another list. Request and answer
 * must fit the PDU size of the CPU; 240 bytes hold 12 operands of any kind. Every answer buffer holds 1000 bytes.
 *
 * The functions that are said to give true or false give 1 or 0 (0 for a null pointer), and -32768 for an unknown id.
 */
#ifndef TQ4_MPI_V2_VARIABLE_STATUS_H
#define TQ4_MPI_V2_VARIABLE_STATUS_H

#include "tq4/types.h"

struct StrukturStatusSteuernVariable {
  char* text; /* 50 bytes: the operand as the user writes it */
  /* 0xAW01. Area A: 0 flags, 1 inputs, 2 outputs, 3 peripheral inputs, 7 data block. Width W: 0 bit, 1 byte, 2 word,
   * 3 double word. 0x5401 is a timer, 0x6401 a counter. */
  unsigned short code;
  unsigned short address; /* of the byte, or the number of the timer or counter */
  unsigned short db;      /* 0 outside data blocks */
  unsigned char bit;      /* 0..7 */
  TQ4_ULONG valueRead;
  TQ4_ULONG valueToWrite;
  unsigned short reserved;
  int inControl;      /* takes part in control requests */
  int inStatus;       /* takes part in status requests */
  unsigned char size; /* in bytes: 1, 2 or 4; 0 for a bit */
  int notAvailable;   /* status: the last answer had no value. Control: set, never cleared, when the CPU rejects it */
  char* comment;      /* 255 bytes, for the host */
  unsigned short format; /* for the host */
  void* sparePointer;
  int updated; /* set, never cleared, when a status answer has set valueRead or notAvailable */
  TQ4_ULONG spare;
};
static_assert(sizeof(void*) != 4 || sizeof(StrukturStatusSteuernVariable) == 60, "the layout that hosts rely on");

/* Single shots. The result is -100 when no record takes part or the list makes no request: too many records, a bit
 * number above 7, a size that does not exist. */

/* Asks for the status records, one item each. */
TQ4_API short MPI_V2_MPI_AufrufStatusVarSingleShot(int id, unsigned char* answer, short* answerLength,
                                                   StrukturStatusSteuernVariable** list, short* error, short count);

/* Asks for up to 255 status records of one area and size at consecutive addresses with one item. A run that begins
 * with a bit is that bit alone. */
TQ4_API short MPI_V2_MPI_AufrufStatusVarSingleShot_Zusammenhaengend(int id, unsigned char* answer, short* answerLength,
                                                                    StrukturStatusSteuernVariable** list, short* error,
                                                                    short count);

/* Writes the control records, one item each. Only MPI_V2_MPI_SteuernVarDatenVomAGAuswerten tells whether the CPU has
 * taken every one of them. */
TQ4_API short MPI_V2_MPI_AufrufSteuernVarSingleShot(int id, unsigned char* answer, short* answerLength,
                                                    StrukturStatusSteuernVariable** list, short* error, short count);

/* Writes up to 255 control records of one area and size (no bits) at consecutive addresses with one item. Byte 42 of
 * the answer is 0xFF when the CPU has taken it. */
TQ4_API short MPI_V2_MPI_AufrufSteuernVarSingleShot_Zusammenhaengend(int id, unsigned char* answer, short* answerLength,
                                                                     StrukturStatusSteuernVariable** list, short* error,
                                                                     short count);

/* Continuous jobs: one status job and one control job per connection. End them with MPI_V2_MPI_AuftragBeenden1. */

/* Starts a status job and gives its number. `trigger` is the CPU's trigger point, 2 or 3 (anything else counts as 2);
 * `once` selects the mode of a single shot. Error word 510: the list makes no request. */
TQ4_API short MPI_V2_MPI_EinleitungStatusVarKontinuierlich(int id, StrukturStatusSteuernVariable** list,
                                                           unsigned char trigger, int once, unsigned short* job,
                                                           short* error, short count);

/* Fetches the next values of a status job. *pending becomes 1, with no answer, while the CPU has not reached the
 * trigger point: call again. Any error word ends the job. */
TQ4_API short MPI_V2_MPI_StatusVarKontinuierlichAufrufen(int id, unsigned char* answer, short* answerLength,
                                                         unsigned short job, int* pending, short* error);

/* Starts a control job. With `once` 0 the CPU writes the values in every cycle. Otherwise as for a status job. */
TQ4_API short MPI_V2_MPI_EinleitungSteuernVarKontinuierlich(int id, StrukturStatusSteuernVariable** list,
                                                            unsigned char trigger, int once, unsigned short* job,
                                                            short* error, short count);

/* Lets a control job run, and fetches the CPU's verdict unless `discard` is set. Otherwise as for a status job. */
TQ4_API short MPI_V2_MPI_SteuernVarKontinuierlichAufrufen(int id, unsigned char* answer, short* answerLength,
                                                          unsigned short job, int* pending, int discard, short* error);

/* Evaluations. `itemsOnly` is 0 for an answer as the calls above give it, and 1 for a buffer that holds nothing but the
 * item count and the items. */

/* Sets valueRead, notAvailable and updated of the status records. False when the answer does not match them. */
TQ4_API short MPI_V2_MPI_StatusVarDatenVomAGAuswerten(int id, unsigned char* answer, short answerLength,
                                                      StrukturStatusSteuernVariable** list, unsigned char itemsOnly);

/* The same for an answer with one item. False with error word 603 when there is no such item, with 604 when it has no
 * value or not the length of the records. `error` may be null. */
TQ4_API short MPI_V2_MPI_StatusVarDatenVomAGAuswerten_Zusammenhaengend(int id, unsigned char* answer,
                                                                       short answerLength,
                                                                       StrukturStatusSteuernVariable** list,
                                                                       unsigned char itemsOnly, unsigned short* error);

/* Sets notAvailable of each control record that the CPU has rejected. False when the answer has another number of
 * items. */
TQ4_API short MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(int id, unsigned char* answer, short answerLength,
                                                       StrukturStatusSteuernVariable** list);

/* Requests for hosts that send them with the functions of jobs.h. */

/* Builds the request of a control single shot: 58 bytes and 12 per record (14 per double word), at most 1000. True or
 * false. */
TQ4_API short MPI_V2_MPI_SteuernVarBefehlZusammenstellen(int id, unsigned char* request, short* length,
                                                         StrukturStatusSteuernVariable** list, short count);

/* Builds the request that starts a status job with trigger 2: 58 bytes and 6 per record, at most 2000. The length is
 * given in 16-bit words. True or false. */
TQ4_API short MPI_V2_MPI_StatusVarArrayToWordArray(int id, unsigned char* request, StrukturStatusSteuernVariable** list,
                                                   unsigned short* words, unsigned short count);

/* The length of those two requests before their items: 58. */
TQ4_API short MPI_V2_MPI_GetBefehlsLaengeSteuernVarSingle();
TQ4_API short MPI_V2_MPI_GetBefehlslaengeStatusVariableKonti();

#endif
