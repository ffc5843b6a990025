#include <stdio.h>
#include <tq4/flat.h>

/* Counts DB1.DBW0 up by one: never run it against a CPU that drives a machine. */
static bool countUp(char* ipAddress, int32_t* plc, uint16_t* error) {
  enum { SLOT = 2, MPI_ADDRESS = 2, DB = 1, BYTE = 0 };
  uint16_t value = 0;
  if (!MPI6_OpenTcpIp(plc, ipAddress, SLOT, error) || !MPI6_ConnectToPLC(*plc, MPI_ADDRESS, error) ||
      !MPI6_ReadWord(*plc, 'D', BYTE, &value, 1, DB, error)) {
    return false;
  }
  printf("DB1.DBW0 becomes %d\n", ++value);
  return MPI6_WriteWord(*plc, 'D', BYTE, &value, 1, DB, error);
}

static bool describe(int32_t plc, uint16_t* error) {
  char orderNumber[21];
  bool running = false;
  uint8_t clock[8];
  char time[24];
  uint32_t dbs = 0;
  if (!MPI6_GetOrderNrPlc(plc, orderNumber, error) || !MPI6_IsPLCInRunMode(plc, &running, error) ||
      !MPI6_ReadPlcClock(plc, clock, time, error) || !MPI6_GetCountDB(plc, &dbs, error)) {
    return false;
  }
  printf("%s is in %s at %s; data blocks: %lu\n", orderNumber, running ? "RUN" : "STOP", time, (unsigned long)dbs);
  return true;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: flat_session IP-ADDRESS\n");
    return 2;
  }
  int32_t plc = -1;
  uint16_t error = 0;
  const bool succeeded = countUp(argv[1], &plc, &error) && describe(plc, &error);
  if (!succeeded) {
    char text[MPI_A_ERROR_TEXT_SIZE];
    MPI_A_GetDLLErrorEng(-1, text, error);
    fprintf(stderr, "Error %d: %s\n", error, text);
  }
  if (plc != -1) {
    MPI6_CloseCommunication(plc, &error);
  }
  return succeeded ? 0 : 1;
}
