/* The PLC's INT, DINT and REAL in the buffers of the byte and word functions. */
#ifndef TQ4_MPI_A_CONVERSIONS_H
#define TQ4_MPI_A_CONVERSIONS_H

#include "tq4/types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* None of these needs a connection. A byte buffer holds the most significant byte first, a word buffer the high word
 * first. A REAL keeps its 32 bits unchanged. The result is false only for a null pointer. */

/* From 4 bytes, or from 2 words. */
TQ4_API bool MPI_A_RealFromByteBuffer(float* result, const uint8_t* bytes);
TQ4_API bool MPI_A_RealFromWordBuffer(float* result, const uint16_t* words);
TQ4_API bool MPI_A_DIntFromByteBuffer(int32_t* result, const uint8_t* bytes);
TQ4_API bool MPI_A_DIntFromWordBuffer(int32_t* result, const uint16_t* words);

/* From 2 bytes, or from 1 word. */
TQ4_API bool MPI_A_IntFromByteBuffer(int16_t* result, const uint8_t* bytes);
TQ4_API bool MPI_A_IntFromWordBuffer(int16_t* result, const uint16_t* words);

/* Into 4 bytes, or into 2 words. */
TQ4_API bool MPI_A_RealToByteBuffer(float value, uint8_t* bytes);
TQ4_API bool MPI_A_RealToWordBuffer(float value, uint16_t* words);
TQ4_API bool MPI_A_DIntToByteBuffer(int32_t value, uint8_t* bytes);
TQ4_API bool MPI_A_DIntToWordBuffer(int32_t value, uint16_t* words);

/* Into 2 bytes. */
TQ4_API bool MPI_A_IntToByteBuffer(int16_t value, uint8_t* bytes);

#ifdef __cplusplus
}
#endif

#endif
