#include "tq4/mpi_a/conversions.h"

#include <bit>
#include <cstdint>
#include <type_traits>

#include "support/bytes.h"
#include "tq4/mpi6/conversions.h"

namespace {

constexpr int kWordBits = 16;

template <typename Number>
using PatternOf = std::conditional_t<sizeof(Number) == sizeof(std::uint16_t), std::uint16_t, std::uint32_t>;

template <typename Number>
bool fromBytes(Number* result, const std::uint8_t* bytes) {
  if (result == nullptr || bytes == nullptr) {
    return false;
  }
  *result = std::bit_cast<Number>(static_cast<PatternOf<Number>>(tq4::bigEndian({bytes, sizeof(Number)})));
  return true;
}

template <typename Number>
bool toBytes(Number value, std::uint8_t* bytes) {
  if (bytes == nullptr) {
    return false;
  }
  tq4::storeBigEndian(std::bit_cast<PatternOf<Number>>(value), {bytes, sizeof(Number)});
  return true;
}

template <typename Number>
bool fromWords(Number* result, const std::uint16_t* words) {
  if (result == nullptr || words == nullptr) {
    return false;
  }
  if constexpr (sizeof(Number) == sizeof(std::uint16_t)) {
    *result = std::bit_cast<Number>(words[0]);
  } else {
    *result = std::bit_cast<Number>(std::uint32_t{words[0]} << kWordBits | words[1]);
  }
  return true;
}

bool toWords(std::uint32_t pattern, std::uint16_t* words) {
  if (words == nullptr) {
    return false;
  }
  words[0] = static_cast<std::uint16_t>(pattern >> kWordBits);
  words[1] = static_cast<std::uint16_t>(pattern);
  return true;
}

}  // namespace

bool MPI_A_RealFromByteBuffer(float* result, const uint8_t* bytes) { return fromBytes(result, bytes); }
bool MPI_A_DIntFromByteBuffer(int32_t* result, const uint8_t* bytes) { return fromBytes(result, bytes); }
bool MPI_A_IntFromByteBuffer(int16_t* result, const uint8_t* bytes) { return fromBytes(result, bytes); }

bool MPI_A_RealFromWordBuffer(float* result, const uint16_t* words) { return fromWords(result, words); }
bool MPI_A_DIntFromWordBuffer(int32_t* result, const uint16_t* words) { return fromWords(result, words); }
bool MPI_A_IntFromWordBuffer(int16_t* result, const uint16_t* words) { return fromWords(result, words); }

bool MPI_A_RealToByteBuffer(float value, uint8_t* bytes) { return toBytes(value, bytes); }
bool MPI_A_DIntToByteBuffer(int32_t value, uint8_t* bytes) { return toBytes(value, bytes); }
bool MPI_A_IntToByteBuffer(int16_t value, uint8_t* bytes) { return toBytes(value, bytes); }

bool MPI_A_RealToWordBuffer(float value, uint16_t* words) { return toWords(std::bit_cast<uint32_t>(value), words); }
bool MPI_A_DIntToWordBuffer(int32_t value, uint16_t* words) { return toWords(std::bit_cast<uint32_t>(value), words); }

bool MPI6_BcdToDecimal(uint8_t bcd, uint8_t* result) {
  if (result == nullptr) {
    return false;
  }
  const int tens = bcd >> 4;
  const int units = bcd & 0x0F;
  *result = static_cast<uint8_t>(tens > 9 ? 0 : 10 * tens + (units > 9 ? 0 : units));
  return tens <= 9 && units <= 9;
}

bool MPI6_DecimalToBcd(uint8_t value, uint8_t* result) {
  if (result == nullptr || value > 99) {
    return false;
  }
  *result = static_cast<uint8_t>((value / 10) << 4 | value % 10);
  return true;
}
