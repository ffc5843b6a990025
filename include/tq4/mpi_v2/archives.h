/* A project archive, any one file, kept in the CPU. mpi_v2.h states the conventions.
 *
 * The archive lies in a system data block; SDB 32768, the descriptor, holds two free texts and the file's extension.
 * The CPU must be in STOP, else the error word is 0xD081. `progress` may be null; it is called after each chunk and
 * stays set until MPI_V2_MPI_CallBackFortschrittsanzeigeDisablen or the next of these calls.
 */
#ifndef TQ4_MPI_V2_ARCHIVES_H
#define TQ4_MPI_V2_ARCHIVES_H

#include "tq4/types.h"

/* Sends a file onto the memory card as SDB `blockNumber`; only 32769 can be fetched again. A file of odd size is sent,
 * and comes back, one zero byte longer. The texts have at most 251 characters, null counts as empty; `extension` has no
 * dot, and 2 or 3 characters if the archive is to be fetched again. `progress` counts the block's bytes, 78 more than
 * the file's. On NetLink PRO and S7ONLINE every chunk of 222 bytes takes 4 s.
 *
 * Results: -500 no such file, -501 it is empty, -504 the CPU's mode could not be read, -505 the transfer failed; the
 * result of reading SZL 0x0013 where that fails. Error words: 511 a text is too long or the CPU's answer makes no
 * sense, 523 no card, too small a card or a file over 999,920 bytes, 525 the file cannot be opened. */
TQ4_API short MPI_V2_MPI_ProjektInMMCSenden(int id, char* fileName, unsigned short blockNumber, short* error,
                                            char* firstText, char* secondText, char* extension,
                                            TQ4_PROGRESS_CALLBACK progress);

/* The same into the plugged-in load memory, as the whole of its program: the archive, the descriptor and then
 * `additionalLength` bytes of further block images (`additional` may be null when there are none). `progress` counts
 * all three. Only the capacity limits the size. Takes at least 4 s, except on the PC adapter, which builds the
 * connection up again afterwards. S7ONLINE gives -505. */
TQ4_API short MPI_V2_MPI_DateiInEEPROMSenden(int id, char* fileName, unsigned short blockNumber,
                                             unsigned char* additional, TQ4_ULONG additionalLength, short* error,
                                             char* firstText, char* secondText, char* extension,
                                             TQ4_PROGRESS_CALLBACK progress);

/* Fetches the archive in SDB 32769. A dot and the archive's extension are appended to `fileName`, which needs room for
 * 4 more characters, and that file is created or replaced; `extension` (4 bytes) receives the extension alone.
 * `progress` counts the file's bytes. A call that fails later leaves the longer name and the part of the file it has.
 *
 * Results: -504 the CPU's mode could not be read, -505 nor the descriptor, -506 the archive did not arrive whole or
 * could not be written; a CPU that broke off leaves its error word beside it. Error words: 510 no file name, 511 the
 * CPU's answer makes no sense, 0xD209 it holds no archive, 524 the descriptor has no extension that a file name can
 * take, 508 the file cannot be created. */
TQ4_API short MPI_V2_MPI_SDB32769EmpfangenUndAlsDateiAblegen(int id, char* fileName, char* extension,
                                                             TQ4_PROGRESS_CALLBACK progress, short* error);

#endif
