/* Process images (C++ linkage): writing a host's images of inputs and flags into the PLC, and fetching those of outputs
 * and flags. `id` is a connection of tq4/mpi_a.h or tq4/mpi_v2.h.
 *
 * A mask has one byte for each byte of its image, non-zero where the host uses it; "highest" is the address of its last
 * byte. The host turns its masks into a list once and exchanges that as often as it likes. An exchange is false for an
 * unknown id and at the first request that fails or has an operand that the PLC refuses; the earlier requests stay
 * done. An image that no entry of the list refers to may be null.
 */
#ifndef TQ4_PANOTEST_H
#define TQ4_PANOTEST_H

#include "tq4/mpi_v2/variable_status.h"
#include "tq4/types.h"

/* By variable status and control. These move whole double words: up to three bytes beside a used one are read and
 * WRITTEN with it. The masks and images of inputs and outputs have 128 bytes. */

/* Appends a record for each used double word to `list`, an array of 200 pointers of which *count are taken. False when
 * it is full, or when a flag image of less than four bytes is used; what was appended must still be freed. */
TQ4_API bool PanoTest_VarStructsFuerStatusZusammenstellen(const unsigned char* outputMask,
                                                          const unsigned char* flagMask, unsigned short highestFlag,
                                                          StrukturStatusSteuernVariable** list, int* count);
TQ4_API bool PanoTest_VarStructsFuerSteuernZusammenstellen(const unsigned char* inputMask,
                                                           const unsigned char* flagMask, unsigned short highestFlag,
                                                           StrukturStatusSteuernVariable** list, int* count);

/* Frees the records of those two functions and sets *count to 0. */
TQ4_API void PanoTest_StatusSteuernVarStructsLoeschen(StrukturStatusSteuernVariable** list, int* count);

/* Reads the records of a status list into the images. False for an empty list, as are the next two. */
TQ4_API bool PanoTest_StatusDerAusgaengeHolen(int id, StrukturStatusSteuernVariable** list, int* count,
                                              unsigned char* outputImage, unsigned char* flagImage);

/* Writes the records of a control list once. The one image serves inputs and flags alike. */
TQ4_API bool PanoTest_StatusDerEingaengeSchreiben(int id, StrukturStatusSteuernVariable** list, int* count,
                                                  const unsigned char* image);

/* Ends the *jobCount jobs in `jobs`, and starts new ones that make the PLC write the records in every cycle, at trigger
 * point 2 or, with `triggerMode` 0, at 3. `jobs` has room for 19 numbers. When an old job cannot be ended, the new ones
 * are started all the same and the result is false. */
TQ4_API bool PanoTest_StatusDerEingaengePermanentSchreiben(int id, StrukturStatusSteuernVariable** list, int* count,
                                                           const unsigned char* inputImage,
                                                           const unsigned char* flagImage, unsigned short* jobs,
                                                           int* jobCount, int triggerMode);

/* By the read-variable and write-variable services. An item is an S7 ANY pointer of 10 bytes to a run of bytes.
 * `pduSize` is that of the connection, usually 240 and at least 37. Nothing beyond an image's highest byte is moved. */

/* APPENDS the items to read: set the counts to 0 first. Gaps of up to 12 bytes are read along. With a PDU size of 240,
 * an array needs room for highest / 14 + 1 items. */
TQ4_API bool PanoTest_StatusPointerZusammenstellen(const unsigned char* outputMask, const unsigned char* flagMask,
                                                   unsigned short highestOutput, unsigned short highestFlag,
                                                   unsigned short pduSize, unsigned char* outputItems,
                                                   unsigned short* outputCount, unsigned char* flagItems,
                                                   unsigned short* flagCount);

/* Gives the items to write, which cover the used bytes only. With a PDU size of 240, an array needs room for
 * highest / 2 + 1 items. */
TQ4_API bool PanoTest_SteuernPointerZusammenstellen(const unsigned char* inputMask, const unsigned char* flagMask,
                                                    unsigned short highestInput, unsigned short highestFlag,
                                                    unsigned short pduSize, unsigned char* inputItems,
                                                    unsigned short* inputCount, unsigned char* flagItems,
                                                    unsigned short* flagCount);

/* Reads both lists of items into their images. */
TQ4_API bool PanoTest_StatusDerAusgaengeHolen_OP_Protokoll(int id, const unsigned char* outputItems,
                                                           unsigned short outputCount, const unsigned char* flagItems,
                                                           unsigned short flagCount, unsigned char* outputImage,
                                                           unsigned char* flagImage, unsigned short highestOutput,
                                                           unsigned short highestFlag, unsigned short pduSize);

/* Writes one list of items from its image. */
TQ4_API bool PanoTest_StatusDerEingaengeSchreiben_OP_Protokoll(int id, const unsigned char* items, unsigned short count,
                                                               const unsigned char* image, unsigned short highest,
                                                               unsigned short pduSize);

/* As MPI6_MixRead_2 and MPI6_MixWrite_2 of tq4/mpi6/operands.h. */
TQ4_API bool PanoTest_MixRead_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                                TQ4_ULONG* values, unsigned short count, unsigned short* error);
TQ4_API bool PanoTest_MixWrite_2(int id, TQ4_ULONG* codes, TQ4_ULONG* addresses, TQ4_ULONG* dbs, TQ4_ULONG* widths,
                                 const TQ4_ULONG* values, unsigned short count, unsigned short* error);

#endif
