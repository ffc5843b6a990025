/* Data blocks between the CPU and a WLD file: a memory-card image, which is whole block images one behind the other,
 * perhaps followed by zero bytes or by an end mark (an image head of block type 0).
 *
 * Error words beyond those of tq4/mpi_a.h: 710 the file cannot be read or written, 716 it is no WLD file, 510 DB 0.
 */
#ifndef TQ4_MPI6_WLD_H
#define TQ4_MPI6_WLD_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Downloads the file's first DB of that number, waiting for the CPU as MPI_V2_MPI_BausteinInAGUebertragen does. Error
 * words: 712 no such file, 711 no such DB in it, 709 the DB has more than 65,535 bytes, 713 the CPU has it and
 * `overwrite` is 0, 714 the CPU could not be asked, 715 the download failed. */
TQ4_API bool MPI6_WriteDBFromWldToPlc(int32_t id, const char* fileName, uint16_t db, uint8_t overwrite,
                                      uint16_t* error);

/* Uploads a DB and writes it directly behind the file's last block image, creating the file if need be. When only zero
 * bytes follow that image, the new one is written over them; otherwise what follows, such as an end mark, moves behind
 * the new image. A failure leaves the file as it was. Error words: 717 the file has that DB, 718 the CPU does not give
 * it, 521 it has more than 65,511 bytes, 716 the file's last image is cut short. */
TQ4_API bool MPI6_ReadDBFromPlcAndWriteToWld(int32_t id, const char* fileName, uint16_t db, uint16_t* error);

/* The numbers of the file's DBs, in its order. Error words: 712 no such file, 719 there are more than `capacity`. */
TQ4_API bool MPI6_GetDBNrInWldFile(int32_t id, const char* fileName, uint16_t* numbers, uint16_t* count,
                                   uint16_t capacity, uint16_t* error);

#ifdef __cplusplus
}
#endif

#endif
