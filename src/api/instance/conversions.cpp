#include "tq4/mpi_v2/conversions.h"

#include "api/guard.h"
#include "pdu/date_time.h"
#include "pdu/password.h"
#include "support/text.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr std::size_t kPasswordLength = pdu::Password::extent;

}  // namespace

bool MPI_V2_GetDateAndTimeString(unsigned char* dateAndTime, char* text) {
  return !anyNull(dateAndTime, text) && guarded(false, [&] {
    const auto written = pdu::S7_GetDateAndTimeString(pdu::DateAndTime{dateAndTime, pdu::DateAndTime::extent});
    return written && copyText({text, written->size() + 1}, *written);
  });
}

bool MPI_V2_MPI_PasswortStringToBin(char* text, unsigned char* encoded, unsigned char key) {
  return !anyNull(text, encoded) && guarded(false, [&] {
    const auto password = pdu::S7_PasswortStringToBin(textIn({text, kPasswordLength}), key);
    std::copy(password.begin(), password.end(), encoded);
    return copyText({text, kPasswordLength + 1}, pdu::S7_PasswortBinToString(password, key));
  });
}

bool MPI_V2_MPI_PasswortBinToString(char* text, unsigned char* encoded, unsigned char key) {
  return !anyNull(text, encoded) && guarded(false, [&] {
    return copyText({text, kPasswordLength + 1},
                    pdu::S7_PasswortBinToString(pdu::Password{encoded, kPasswordLength}, key));
  });
}
