// Process images as lists of double words, moved by variable status and control.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/connection.h"
#include "pdu/variable_status.h"

namespace tq4 {

// A host's array of record pointers, of which `count` are taken.
struct ImageList {
  pdu::Variable** records;
  int& count;
};

// False when the list is full, or a used image is too small for a double word.
bool appendStatusRecords(ImageList list, Bytes outputMask, Bytes flagMask);
bool appendControlRecords(ImageList list, Bytes inputMask, Bytes flagMask);
void freeRecords(ImageList list);

// The host vouches for the images: they hold the double word of every record, or are null.
template <class Byte>
struct Images {
  Byte* process;  // inputs or outputs
  Byte* flags;
};

bool fetchImages(TMPI_V2Class& connection, pdu::Variables list, Images<std::uint8_t> images);
// Takes the values to write from the images.
bool loadValues(pdu::Variables list, Images<const std::uint8_t> images);
bool writeOnce(TMPI_V2Class& connection, pdu::Variables list);

// Tries all of them, and passes over the number 0.
bool endJobs(TMPI_V2Class& connection, std::span<const std::uint16_t> jobs);
// Appends the number of each job that is left running.
bool writeInEveryCycle(TMPI_V2Class& connection, pdu::Variables list, std::uint8_t trigger, std::uint16_t* jobs,
                       int& jobCount);

}  // namespace tq4
