/* The flat API in both its languages. Compiles as C99 and as C++. */
#ifndef TQ4_FLAT_H
#define TQ4_FLAT_H

#include "tq4/mpi6.h"
#include "tq4/mpi_a.h"

#endif
