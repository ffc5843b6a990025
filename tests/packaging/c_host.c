/*
 * Calls one flat export from C and exits with 0 if 0x1234 is stored high byte first.
 */
#include <tq4/flat.h>

int main(void) {
  uint8_t bytes[2] = {0, 0};
  return MPI_A_IntToByteBuffer(0x1234, bytes) && bytes[0] == 0x12 ? 0 : 1;
}
