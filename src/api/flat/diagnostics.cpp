#include "tq4/mpi_a/diagnostics.h"

#include <string>

#include "api/guard.h"
#include "core/error_texts.h"
#include "support/text.h"
#include "tq4/mpi6/diagnostics.h"
#include "tq4/mpi_v2/diagnostics.h"

using namespace tq4;
using namespace tq4::api;

namespace {

constexpr std::int32_t kWithoutConnection = -1;
constexpr std::string_view kVersion = "V6.10";

using TextTable = std::string (*)(ErrorWord);

bool errorText(std::int32_t id, char* text, ErrorWord word, TextTable full, TextTable perConnection) {
  if (text == nullptr || (id != kWithoutConnection && findInstance(id) == nullptr)) {
    return false;
  }
  const TextTable table = id == kWithoutConnection ? full : perConnection;
  return guarded(false, [&] { return copyText({text, MPI_A_ERROR_TEXT_SIZE}, table(word)); });
}

}  // namespace

bool MPI_A_GetDLLError(int32_t id, char* text, uint16_t errorWord) {
  return errorText(id, text, errorWord, Text_DLLFehlerDeutsch, Text_DLLFehlerDeutsch_Instanz);
}

bool MPI_A_GetDLLErrorEng(int32_t id, char* text, uint16_t errorWord) {
  return errorText(id, text, errorWord, Text_DLLFehlerEnglisch, Text_DLLFehlerEnglisch_Instanz);
}

int32_t MPI_A_TraceFileOeffnen(int32_t id) { return MPI_V2_TraceFileOeffnen(id) ? 1 : 0; }

int32_t MPI_A_TraceFileSchliessen(int32_t id) {
  MPI_V2_TraceFileSchliessen(id);
  return 1;
}

bool MPI_A_GetVersionVonDLL(char* text) { return text != nullptr && copyText({text, kVersion.size() + 1}, kVersion); }

bool MPI6_GetVersionOrvex() { return true; }
