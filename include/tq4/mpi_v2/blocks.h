/* The blocks in a CPU: names, directory, download and deletion. mpi_v2.h states the conventions.
 *
 * A block name is OB, FB, FC, DB, SDB, SFB or SFC and a number up to 65535; case and blanks do not count. Requests name
 * a block by 3 bytes (type code, number high, number low) or by 7 characters ("0A00012" is DB 12), of which the first
 * two, read as a big-endian word, are the type's AG code.
 * Type codes: OB 08, DB 0A, SDB 0B, FC 0C, SFC 0D, FB 0E, SFB 0F. */
#ifndef TQ4_MPI_V2_BLOCKS_H
#define TQ4_MPI_V2_BLOCKS_H

#include "tq4/mpi_v2/conversions.h"
#include "tq4/types.h"

#define TQ4_MAX_BLOCKS_OF_A_TYPE 2100

struct AnzahlBausteineImAGStruct {
  unsigned char type;
  unsigned short count;
};

struct BausteinlisteStruct {
  unsigned short numbers[TQ4_MAX_BLOCKS_OF_A_TYPE];
  unsigned short count;
};

struct BausteinverzeichnisStruct {
  BausteinlisteStruct OB, FB, FC, DB, SDB, SFB, SFC;
};

/* The 3-byte id of a name. When only the number is wrong, the type code is written all the same. */
TQ4_API bool MPI_V2_MPI_GetBausteinDreiByteKennung(char* name, unsigned char* threeBytes);

/* The 7-character id of a name, without a terminator. */
TQ4_API bool MPI_V2_MPI_GetBausteinAsciiSiebenByteKennung(int id, char* name, unsigned char* sevenBytes);

/* The AG code of a name's type, which needs no number; 0 when it has none, and for an unknown id. */
TQ4_API unsigned short MPI_V2_MPI_GetBstAGKennung(int id, char* name);

/* Reads the numbers of all blocks. Clear `directory` first: the list of a type without blocks is left alone. A list
 * that the CPU refuses with 0x8404 is asked for once more. When that fails too, it is left empty, the other lists are
 * read, and the call ends with that failure. Any other error word ends the read at once (510: no directory, 511: an
 * unreadable answer, 521: more than 2100 blocks of a type), except 0xD20E, which some CPUs give at the end of a list.
 */
TQ4_API short MPI_V2_MPI_GetBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error);

/* The same for one type each. */
TQ4_API short MPI_V2_MPI_GetOBBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error);
TQ4_API short MPI_V2_MPI_GetFBBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error);
TQ4_API short MPI_V2_MPI_GetFCBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error);
TQ4_API short MPI_V2_MPI_GetDBBausteinverzeichnis_AG(int id, BausteinverzeichnisStruct* directory, short* error);

/* The raw answer with the number of blocks of each type, into 9000 bytes. */
TQ4_API short MPI_V2_MPI_AnzahlBausteineImAGAbfragen(int id, unsigned char* answer, short* length, short* error);

/* Evaluates it into seven records, in the order OB, FB, FC, DB, SDB, SFC, SFB. */
TQ4_API bool MPI_V2_MPI_Auswerten_AnzahlBausteineImAG(int id, unsigned char* answer, short length,
                                                      AnzahlBausteineImAGStruct** counts);

/* The raw list of the blocks with that AG code, joined from all its answers, into 9000 bytes. */
TQ4_API short MPI_V2_MPI_BausteineEinesTypsImAGAbfragen(int id, unsigned char* answer, unsigned short agCode,
                                                        short* length, short* error);

/* Evaluates it into at most 2100 numbers; those above 32767 appear negative. */
TQ4_API bool MPI_V2_MPI_Auswerten_BausteineEinesTypsImAG(int id, unsigned char* answer, short length, short* numbers,
                                                         short* count);

/* Asks about the block that both ids name; the raw answer goes into 500 bytes. A time stamp is 6 big-endian bytes:
 * milliseconds since midnight, days since 1984. Lengths are in bytes. Error words: 0xD209 no such block, 504 the answer
 * is too short or about another block. */
TQ4_API short MPI_V2_MPI_BausteinDatenImAGAbfragen(int id, unsigned char* answer, unsigned char* sevenBytes,
                                                   unsigned char* threeBytes, unsigned char* codeTimeStamp,
                                                   unsigned char* interfaceTimeStamp, unsigned short* interfaceLength,
                                                   unsigned short* additionalLength, unsigned short* localDataLength,
                                                   unsigned short* codeLength, short* error);

/* 1 when the CPU holds the block, with its time stamps unless `stamps` is null. Otherwise 0, with error word 0 when the
 * CPU said no for whatever reason, 509 when the exchange failed, 510 for a bad name. Test for 1: an unknown id gives
 * -32768. */
TQ4_API short MPI_V2_MPI_BausteinVorhanden(int id, char* name, short* error, TimeStampsStruct* stamps);

/* Downloads a block image, which must be as long as its bytes 8-11 say and at least 36 bytes. Returns -100, leaving the
 * error word alone, for a bad name and for an image of more than 65,535 bytes.
 * The CPU pulls the image with jobs of its own, and may take seconds to make room for it. Over ISO-on-TCP, NetLink and
 * the PC adapter the download waits at least 9 s for each of its answers and jobs (NetLink PRO: 18 s), however short
 * the read time-out, which holds again afterwards; over the Brenta line and SIMATIC NET it waits as for any service.
 * A CPU that stays silent gives, for its first job, a later job and the answer to the insertion: -10, -24 and -38
 * over ISO-on-TCP and NetLink; -13, -25 and -44 over the PC adapter; -14, -26 and -45 over NetLink PRO and SIMATIC NET;
 * -12, -24 and -38 over the Brenta line. */
TQ4_API short MPI_V2_MPI_BausteinInAGUebertragen(int id, unsigned char* image, char* name, short* error);

/* The same for images of up to 999,999 bytes. Not offered by the Brenta line. */
TQ4_API short MPI_V2_MPI_BausteinInAGUebertragen_Long(int id, unsigned char* image, char* name, short* error);

/* Deletes a block from the CPU's active and passive file system. Error words: 510 a bad name, 0xD209 no such block. */
TQ4_API short MPI_V2_MPI_BausteinLoeschen(int id, char* name, short* error);

/* The same from the active file system only. Not offered by the Brenta line. */
TQ4_API short MPI_V2_MPI_BausteinLoeschen_A(int id, char* name, short* error);

/* MPI_V2_MPI_BausteinLoeschen by the 7-character id; the raw answer goes into 500 bytes. */
TQ4_API short MPI_V2_MPI_BausteinImAGLoeschen(int id, unsigned char* answer, unsigned char* sevenBytes, short* error);

#endif
